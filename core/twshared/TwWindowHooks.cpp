/*
 * Keeps the one set of hooks, built on first use.
 */
#include "core/twshared/TwWindowHooks.h"

TTwWindowHooks &TwWindowHooks()
{
  static TTwWindowHooks sHooks;
  return sHooks;
}
