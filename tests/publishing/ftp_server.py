#!/usr/bin/env python3
"""An FTP server on 127.0.0.1 for the publishing tests and the benchmark.

Prints "PORT <n>" once it listens. Modes:
  ftp_server.py --root DIR [--user U --password P] [--refuse-once NAME]
                [--refuse NAME] [--full-disk NAME] [--cut-after BYTES]
                [--throttle BYTES_PER_SECOND] [--command-log FILE]
                [--no-rename-over [REPLY]] [--refuse-rnto [REPLY]] [--refuse-placing NAME]
                [--refuse-rnto-onto NAME] [--refuse-delete NAME] [--busy-delete NAME] [--refuse-rename NAME]
                [--stall NAME] [--hold NAME --release FILE] [--cut-quietly NAME]
                [--size-reply REPLY [--size-reply-for NAME] [--size-reply-except NAME] [--size-reply-once]]
A NAME stands for the file and for the temporary name it is sent under
(NAME.kelno-upload-DIGEST).
--refuse answers every STOR of NAME with a 553 reply; --full-disk lets the
upload of NAME (or of each of several names apart by ",") start and fail on
its first write as a full disk does; --cut-after writes the first BYTES of
every upload and then breaks it off, as a dropped data connection does,
leaving what came; --no-rename-over refuses a rename onto a file that
exists (with REPLY, by default a 553 one); --refuse-rnto refuses every
rename (RNTO), as ProFTPD's <Limit RNTO> DenyAll does; --refuse-placing
refuses renaming NAME's temporary copy to NAME, and --refuse-rnto-onto any
rename to NAME (so a copy moved aside cannot come back); --refuse-delete answers a DELE of NAME ("*": of any file) with a
550 reply, as a server without the right to delete does; --busy-delete
answers the first DELE of NAME with a 450 reply;
--refuse-rename answers an RNFR of NAME with a 550 reply; --stall
never answers a STOR of NAME, so the client stands still there; --hold
answers a STOR of NAME only once the file FILE exists; --cut-quietly keeps
the first 65,536 bytes of each upload of NAME (or of any of several names
apart by ",") and answers "226" all the same, as a server does whose data
connection was cut short where FTP has no length to tell. --size-reply
answers SIZE with REPLY (as "500 Unknown command."), of NAME alone with
--size-reply-for, of every file but NAME with --size-reply-except, and only
the first SIZE of each name with --size-reply-once.
  ftp_server.py --proxy --command-log FILE
The proxy mode is a scripted server that accepts every login command
(USER, PASS, ACCT, SITE, OPEN) and records each line it receives.
  ftp_server.py --hostile endless-pwd|endless-greeting|slow-greeting|crawling-data|closing-pwd|closing-data|
                          aborting-download|resetting-download|aborting-upload|dropping-typeahead
A hostile server: after a normal login its reply to PWD never ends, or it
hangs up instead of answering PWD; or its
greeting never ends; or its greeting comes one line every 0.3 seconds; or
it answers every command and its passive data connections crawl: a download
gets a byte a second, an upload is read at a byte a second after its first
64 KB (a small file goes through); or it answers every command and hangs up
in the middle of a download, data and control connection alike. The last
three answer every command too, and break a transfer off partway with the
control connection kept: a download's data connection is closed and a 426
reply follows; or it is reset; or an upload's is closed after its first
64 KB and a 426 reply follows. Each stops by itself after at most 30
seconds. dropping-typeahead answers only the first command of what it reads
at once and drops the rest, as servers do that flush their input."""
import argparse
import errno
import os
import re
import socket
import socketserver
import struct
import sys
import time


def real_name(path):
    """The file a STOR of path puts in place: a temporary name stands for it."""
    name = os.path.basename(path)
    m = re.fullmatch(r"(.+)\.kelno-upload-[0-9a-f]{8}", name)
    return m.group(1) if m else name


def log_line(path, line):
    if path:
        with open(path, "a", encoding="utf-8") as f:
            f.write(line + "\n")


def run_proxy(args):
    class Handler(socketserver.StreamRequestHandler):
        def reply(self, text):
            self.wfile.write((text + "\r\n").encode())
            self.wfile.flush()

        def handle(self):
            self.reply("220 proxy ready")
            for raw in self.rfile:
                line = raw.decode("utf-8", "replace").rstrip("\r\n")
                log_line(args.command_log, line)
                verb = line.split(" ", 1)[0].upper()
                answers = {"USER": "331 password please", "PASS": "230 logged in", "ACCT": "230 account ok",
                           "SITE": "220 connected", "OPEN": "220 connected", "TYPE": "200 binary",
                           "PWD": '257 "/" is current', "QUIT": "221 bye"}
                if verb == "PASS" and args.want_acct:
                    self.reply("332 account please")
                else:
                    self.reply(answers.get(verb, "502 not here"))
                if verb == "QUIT":
                    return

    socketserver.TCPServer.allow_reuse_address = True
    with socketserver.ThreadingTCPServer(("127.0.0.1", 0), Handler) as server:
        print("PORT %d" % server.server_address[1], flush=True)
        server.serve_forever()


def run_hostile(args):
    class Handler(socketserver.StreamRequestHandler):
        def send(self, text):
            self.wfile.write((text + "\r\n").encode())
            self.wfile.flush()

        def endless(self, code, pause):
            self.send(code + "-This reply has no end")
            ends = time.monotonic() + 30
            while time.monotonic() < ends:
                self.send(" more of the same " * 8)
                time.sleep(pause)

        def passive(self):
            self.listener = socket.socket()
            self.listener.bind(("127.0.0.1", 0))
            self.listener.listen(1)
            self.listener.settimeout(30)
            port = self.listener.getsockname()[1]
            self.send("227 Entering Passive Mode (127,0,0,1,%d,%d)" % (port >> 8, port & 255))

        def crawl(self, verb):
            self.send("150 Opening data connection")
            data, _ = self.listener.accept()
            self.listener.close()
            ends = time.monotonic() + 30
            try:
                if verb == "RETR":
                    while time.monotonic() < ends:
                        data.sendall(b"x")
                        time.sleep(1)
                else:
                    taken = 0
                    while time.monotonic() < ends:
                        chunk = data.recv(65536 if taken < 65536 else 1)
                        if not chunk:
                            break
                        taken += len(chunk)
                        if taken > 65536:
                            time.sleep(1)
            finally:
                data.close()
            self.send("226 Transfer complete")

        def hang_up_midway(self):
            self.send("150 Opening data connection")
            data, _ = self.listener.accept()
            self.listener.close()
            data.sendall(b"x" * 1000)
            data.close()

        # Ends the transfer partway with the control connection kept.
        def break_off(self, verb):
            self.send("150 Opening data connection")
            data, _ = self.listener.accept()
            self.listener.close()
            if verb == "STOR":
                taken = 0
                while taken < 65536:
                    chunk = data.recv(65536 - taken)
                    if not chunk:
                        break
                    taken += len(chunk)
            else:
                data.sendall(b"x" * 1000)
            if args.hostile == "resetting-download":
                data.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            data.close()
            if args.hostile != "resetting-download":
                self.send("426 Connection closed; transfer aborted.")

        # One command a read: what came with it is lost.
        def drop_typeahead(self):
            self.send("220 ready")
            answers = {"USER": "331 password please", "PASS": "230 logged in", "TYPE": "200 binary",
                       "PWD": '257 "/" is current', "CWD": "250 here", "RNFR": "350 go on", "RNTO": "250 renamed",
                       "DELE": "250 deleted", "QUIT": "221 bye"}
            self.request.settimeout(30)
            while True:
                data = self.request.recv(4096)
                if not data:
                    return
                verb = data.split(b"\n", 1)[0].decode("utf-8", "replace").split(" ", 1)[0].strip().upper()
                if verb == "PASV":
                    self.passive()
                elif verb == "STOR":
                    self.send("150 Opening data connection")
                    channel, _ = self.listener.accept()
                    self.listener.close()
                    while channel.recv(65536):
                        pass
                    channel.close()
                    self.send("226 Transfer complete")
                else:
                    self.send(answers.get(verb, "502 not here"))

        def handle(self):
            try:
                if args.hostile == "dropping-typeahead":
                    return self.drop_typeahead()
                if args.hostile == "endless-greeting":
                    return self.endless("220", 0)
                if args.hostile == "slow-greeting":
                    return self.endless("220", 0.3)
                self.send("220 ready")
                answers = {"USER": "331 password please", "PASS": "230 logged in", "TYPE": "200 binary"}
                breaking = {"aborting-download": "RETR", "resetting-download": "RETR", "aborting-upload": "STOR"}
                transfers = args.hostile in ("crawling-data", "closing-data") or args.hostile in breaking
                if transfers:
                    answers.update({"PWD": '257 "/" is current', "CWD": "250 here", "MKD": '257 "made"',
                                    "RNFR": "350 go on", "RNTO": "250 renamed", "DELE": "250 deleted",
                                    "QUIT": "221 bye"})
                for raw in self.rfile:
                    verb = raw.decode("utf-8", "replace").split(" ", 1)[0].strip().upper()
                    if verb == "PWD" and args.hostile == "endless-pwd":
                        return self.endless("257", 0)
                    if verb == "PWD" and args.hostile == "closing-pwd":
                        return
                    if verb == "PASV" and transfers:
                        self.passive()
                    elif verb == breaking.get(args.hostile):
                        self.break_off(verb)
                    elif verb in ("RETR", "STOR") and args.hostile == "crawling-data":
                        self.crawl(verb)
                    elif verb == "RETR" and args.hostile == "closing-data":
                        return self.hang_up_midway()
                    else:
                        self.send(answers.get(verb, "502 not here"))
            except OSError:
                pass  # the client gave up, as it should

    socketserver.TCPServer.allow_reuse_address = True
    with socketserver.ThreadingTCPServer(("127.0.0.1", 0), Handler) as server:
        server.daemon_threads = True
        print("PORT %d" % server.server_address[1], flush=True)
        server.serve_forever()


def run_ftp(args):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.filesystems import AbstractedFS
    from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
    from pyftpdlib.servers import FTPServer
    import logging

    logging.disable(logging.CRITICAL)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")
    refused = set()

    class Handler(FTPHandler):
        def pre_process_command(self, line, cmd, arg):
            if cmd != "PASS":
                log_line(args.command_log, line)
            return super().pre_process_command(line, cmd, arg)

        def ftp_RNTO(self, path):
            source = self._rnfr
            refusal = None
            if args.refuse_rnto:
                refusal = args.refuse_rnto
            elif args.no_rename_over and source and os.path.exists(path):
                refusal = args.no_rename_over
            elif source and os.path.basename(path) == args.refuse_rnto_onto:
                refusal = "553 Will not rename onto this name."
            elif source and os.path.basename(path) == args.refuse_placing != os.path.basename(source) \
                    and real_name(source) == args.refuse_placing:
                refusal = "553 Will not put this upload in place."
            if refusal:
                self._rnfr = None  # as real servers do: the next RNTO needs its own RNFR
                self.respond(refusal)
                return
            return super().ftp_RNTO(path)

        def ftp_RNFR(self, path):
            if real_name(path) == args.refuse_rename:
                self.respond("550 Renaming is not allowed here.")
                return
            return super().ftp_RNFR(path)

        def ftp_DELE(self, path):
            name = os.path.basename(path)
            if args.refuse_delete in ("*", name):
                self.respond("550 Delete refused on purpose.")
                return
            if name == args.busy_delete and ("DELE", name) not in refused:
                refused.add(("DELE", name))
                self.respond("450 Busy once on purpose.")
                return
            return super().ftp_DELE(path)

        def ftp_SIZE(self, path):
            name = real_name(path)
            if args.size_reply and args.size_reply_for in (None, name) and name != args.size_reply_except \
                    and ("SIZE", name) not in refused:
                if args.size_reply_once:
                    refused.add(("SIZE", name))
                self.respond(args.size_reply)
                return
            return super().ftp_SIZE(path)

        def ftp_STOR(self, file, mode="w"):
            name = real_name(file)
            if name == args.refuse:
                self.respond("553 Refused on purpose.")
                return
            if name == args.stall:
                return
            if name == args.hold and not os.path.exists(args.release):
                self.ioloop.call_later(0.05, self.ftp_STOR, file, mode)
                return
            if args.refuse_once and name == args.refuse_once and name not in refused:
                refused.add(name)
                self.respond("451 Refused once on purpose.")
                return
            return super().ftp_STOR(file, mode)

    # Takes `room` bytes, then fails as `error` says: a full disk, or a
    # transfer broken off.
    class CuttingFile:
        def __init__(self, f, room, error):
            self._f = f
            self.name = f.name
            self._room = room
            self._error = error

        @property
        def closed(self):
            return self._f.closed

        def write(self, data):
            if len(data) > self._room:
                self._f.write(data[:self._room])
                self._f.flush()
                self._room = 0
                if self._error is None:  # what came after is lost without a word
                    return len(data)
                raise OSError(self._error, os.strerror(self._error))
            self._room -= len(data)
            return self._f.write(data)

        def close(self):
            self._f.close()

    class FileSystem(AbstractedFS):
        def open(self, filename, mode):
            f = super().open(filename, mode)
            if "w" not in mode:
                return f
            if args.full_disk and real_name(filename) in args.full_disk.split(","):
                return CuttingFile(f, 0, errno.ENOSPC)
            if args.cut_after is not None:
                return CuttingFile(f, args.cut_after, errno.ECONNRESET)
            if args.cut_quietly and real_name(filename) in args.cut_quietly.split(","):
                return CuttingFile(f, 65536, None)
            return f

    Handler.abstracted_fs = FileSystem
    Handler.authorizer = authorizer
    Handler.banner = "test server ready"
    if args.throttle:
        dtp = ThrottledDTPHandler
        dtp.read_limit = args.throttle
        Handler.dtp_handler = dtp
    server = FTPServer(("127.0.0.1", 0), Handler)
    server.max_cons = 256
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    server.serve_forever(timeout=0.05)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root")
    p.add_argument("--user", default="ann")
    p.add_argument("--password", default="secret")
    p.add_argument("--refuse-once")
    p.add_argument("--refuse")
    p.add_argument("--full-disk")
    p.add_argument("--cut-after", type=int)
    p.add_argument("--refuse-delete")
    p.add_argument("--busy-delete")
    p.add_argument("--refuse-rename")
    p.add_argument("--throttle", type=int, default=0)
    p.add_argument("--command-log")
    p.add_argument("--no-rename-over", nargs="?", const="553 Will not replace on rename.")
    p.add_argument("--refuse-rnto", nargs="?", const="550 RNTO: Permission denied.")
    p.add_argument("--refuse-placing")
    p.add_argument("--refuse-rnto-onto")
    p.add_argument("--stall")
    p.add_argument("--cut-quietly")
    p.add_argument("--hold")
    p.add_argument("--release")
    p.add_argument("--size-reply")
    p.add_argument("--size-reply-for")
    p.add_argument("--size-reply-once", action="store_true")
    p.add_argument("--size-reply-except")
    p.add_argument("--proxy", action="store_true")
    p.add_argument("--want-acct", action="store_true")
    p.add_argument("--hostile", choices=["endless-pwd", "endless-greeting", "slow-greeting", "crawling-data",
                                              "closing-pwd", "closing-data", "aborting-download",
                                              "resetting-download", "aborting-upload", "dropping-typeahead"])
    args = p.parse_args()
    sys.stdout.reconfigure(line_buffering=True)
    if args.hostile:
        run_hostile(args)
    elif args.proxy:
        run_proxy(args)
    else:
        run_ftp(args)


if __name__ == "__main__":
    main()
