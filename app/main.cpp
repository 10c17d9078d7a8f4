/*
 * Settles the Qt platform before RunKelno builds the application object.
 */
#include "app/KelnoStartup.h"

int main(int argc, char **argv)
{
  ChooseOffscreenPlatform(argc, argv);
  return RunKelno(argc, argv);
}
