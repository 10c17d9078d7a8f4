#!/usr/bin/env python3
"""Servers and checks on 127.0.0.1 for the mail, download and update tests.

Each server prints "PORT <n>" once it listens.
  mail_servers.py certs --out DIR
      a test authority (ca.pem), a server certificate for 127.0.0.1 signed by
      it (server.pem, server.key) and a self-signed one (self.pem, self.key)
  mail_servers.py smtp --out DIR [--cert C --key K] [--auth USER:PASSWORD]
                       [--reply-delay SECONDS] [--refuse-data REPLY]
                       [--refuse-rcpt ADDRESS REPLY]
      stores each message as DIR/<n>.eml with its envelope in DIR/<n>.json,
      answering the data only after SECONDS; every AUTH attempt is written
      to DIR/auth.log; with --refuse-data the data is answered with REPLY
      and nothing is stored; with --refuse-rcpt the recipient ADDRESS is
      answered with REPLY
  mail_servers.py http --root DIR --log FILE [--cert C --key K] [--endless PATH]
      serves DIR; /nolength answers without Content-Length, /stall sends a
      little and then waits, PATH sends without end; every path asked is a
      line of FILE
  mail_servers.py parse FILE
      prints the message's header names, subject, recipients and attachments
      (name and SHA-256 of the decoded bytes) as JSON
"""
import argparse
import email
import email.policy
import hashlib
import http.server
import json
import os
import ssl
import subprocess
import sys
import threading
import time


def run_certs(args):
    out = args.out

    def openssl(*a):
        subprocess.run(["openssl", *a], check=True, capture_output=True)

    ca_key, ca = os.path.join(out, "ca.key"), os.path.join(out, "ca.pem")
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca_key, "-out", ca, "-days", "2",
            "-subj", "/CN=Kelno Test CA", "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    key, csr, cert = (os.path.join(out, n) for n in ("server.key", "server.csr", "server.pem"))
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", csr, "-subj", "/CN=127.0.0.1")
    ext = os.path.join(out, "ext.cnf")
    with open(ext, "w") as f:
        f.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n")
    openssl("x509", "-req", "-in", csr, "-CA", ca, "-CAkey", ca_key, "-CAcreateserial", "-out", cert,
            "-days", "2", "-extfile", ext)
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", os.path.join(out, "self.key"),
            "-out", os.path.join(out, "self.pem"), "-days", "2", "-subj", "/CN=127.0.0.1",
            "-addext", "subjectAltName=IP:127.0.0.1")


def tls_context(args):
    if not args.cert:
        return None
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(args.cert, args.key)
    return context


def run_smtp(args):
    from aiosmtpd.controller import Controller
    from aiosmtpd.smtp import AuthResult

    count = [0]

    class Handler:
        async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
            if args.refuse_rcpt and address == args.refuse_rcpt[0]:
                return args.refuse_rcpt[1]
            envelope.rcpt_tos.append(address)
            return "250 OK"

        async def handle_DATA(self, server, session, envelope):
            if args.reply_delay:
                import asyncio
                await asyncio.sleep(args.reply_delay)
            if args.refuse_data:
                return args.refuse_data
            count[0] += 1
            base = os.path.join(args.out, str(count[0]))
            with open(base + ".eml", "wb") as f:
                f.write(envelope.original_content)
            with open(base + ".json", "w") as f:
                json.dump({"from": envelope.mail_from, "to": envelope.rcpt_tos}, f)
            return "250 OK"

    def authenticator(server, session, envelope, mechanism, auth_data):
        with open(os.path.join(args.out, "auth.log"), "a") as f:
            f.write("%s %s %s\n" % (mechanism, getattr(auth_data, "login", b"").decode(),
                                      "tls" if session.ssl else "plain"))
        user, _, password = (args.auth or ":").partition(":")
        ok = auth_data.login.decode() == user and auth_data.password.decode() == password
        return AuthResult(success=ok)

    kwargs = {"hostname": "127.0.0.1", "port": 0}
    context = tls_context(args)
    if context:
        kwargs.update(tls_context=context, require_starttls=False)
    if args.auth:
        kwargs.update(authenticator=authenticator, auth_require_tls=False)
    # Port 0 is not supported by every version of the controller: find one.
    import socket
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        kwargs["port"] = s.getsockname()[1]
    controller = Controller(Handler(), **kwargs)
    controller.start()
    print("PORT %d" % controller.port, flush=True)
    threading.Event().wait()


def run_http(args):
    log = args.log

    class Handler(http.server.SimpleHTTPRequestHandler):
        protocol_version = "HTTP/1.0"

        def __init__(self, *a, **k):
            super().__init__(*a, directory=args.root, **k)

        def log_message(self, *a):
            pass

        def do_GET(self):
            with open(log, "a") as f:
                f.write(self.path + "\n")
            if self.path == "/nolength":
                self.send_response(200)
                self.send_header("Content-Type", "application/octet-stream")
                self.end_headers()
                self.wfile.write(b"x" * 5000)
                return
            if args.endless and self.path == args.endless:
                self.send_response(200)
                self.end_headers()
                block = b"<latest>" * 8192
                try:
                    while True:
                        self.wfile.write(block)
                except OSError:
                    return
            if self.path == "/stall":
                self.send_response(200)
                self.send_header("Content-Length", "1000000")
                self.end_headers()
                self.wfile.write(b"y" * 1000)
                self.wfile.flush()
                time.sleep(120)
                return
            super().do_GET()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    context = tls_context(args)
    if context:
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


def run_parse(args):
    with open(args.file, "rb") as f:
        message = email.message_from_binary_file(f, policy=email.policy.default)
    attachments = []
    for part in message.iter_attachments():
        attachments.append({"name": part.get_filename(), "type": part.get_content_type(),
                            "sha256": hashlib.sha256(part.get_payload(decode=True)).hexdigest()})
    body = message.get_body(("plain",))
    json.dump({"headers": list(message.keys()), "subject": str(message["subject"]),
               "from": str(message["from"]), "to": str(message["to"] or ""), "cc": str(message["cc"] or ""),
               "body": body.get_content() if body else "", "attachments": attachments,
               "defects": len(message.defects)}, sys.stdout)


def main():
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers(dest="mode", required=True)
    p = sub.add_parser("certs")
    p.add_argument("--out", required=True)
    for name in ("smtp", "http"):
        p = sub.add_parser(name)
        p.add_argument("--cert")
        p.add_argument("--key")
        if name == "smtp":
            p.add_argument("--out", required=True)
            p.add_argument("--auth")
            p.add_argument("--reply-delay", type=float, default=0)
            p.add_argument("--refuse-data")
            p.add_argument("--refuse-rcpt", nargs=2)
        else:
            p.add_argument("--root", required=True)
            p.add_argument("--log", required=True)
            p.add_argument("--endless")
    p = sub.add_parser("parse")
    p.add_argument("file")
    args = parser.parse_args()
    {"certs": run_certs, "smtp": run_smtp, "http": run_http, "parse": run_parse}[args.mode](args)


if __name__ == "__main__":
    main()
