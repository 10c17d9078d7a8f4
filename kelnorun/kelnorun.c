/* Opens the file named by the first argument with its default program: the
   launcher a gallery on a CD starts from its "autorun.inf". Further
   arguments are ignored; the exit code is 0 in every case. */

#define KELNORUN_USAGE "Error: No argument specified.\r\nUsage: kelnorun [file]"

#ifdef _WIN32

#include <windows.h>

#include <shellapi.h> // after windows.h, which it needs
#include <stdlib.h>

int WINAPI WinMain(HINSTANCE aInstance, HINSTANCE aPrevious, LPSTR aCmdLine, int aShow)
{
  /* The runtime has split the command line by the usual rules (quotes hold blanks). */
  const char *lFile = __argc > 1 ? __argv[1] : "";
  if (lFile[0] == '\0')
    MessageBoxA(NULL, KELNORUN_USAGE, "kelnorun error", MB_OK | MB_ICONERROR);
  else
    ShellExecuteA(GetDesktopWindow(), "open", lFile, NULL, NULL, SW_SHOW);
  return 0;
}

#else

#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>

extern char **environ;

int main(int argc, char **argv)
{
  const char *lFile = argc > 1 ? argv[1] : "";
  if (lFile[0] == '\0') {
    fputs("kelnorun error: " KELNORUN_USAGE "\n", stderr);
    return 0;
  }
  /* A name that starts with "-" must not read as an option of the opener. */
  char *lArgument = malloc(strlen(lFile) + 3);
  if (lArgument == NULL)
    return 0;
  strcpy(lArgument, lFile[0] == '-' ? "./" : "");
  strcat(lArgument, lFile);
  char *lArgs[] = {"xdg-open", lArgument, NULL};
  pid_t lChild;
  if (posix_spawnp(&lChild, "xdg-open", NULL, NULL, lArgs, environ) == 0)
    waitpid(lChild, NULL, 0);
  free(lArgument);
  return 0;
}

#endif
