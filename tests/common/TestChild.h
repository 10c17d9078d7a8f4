#pragma once
// A part of a test that must run in a process of its own (a writer to be
// killed half-way, another copy of the program): a copy of the test program
// started with TestChildEnvironment runs it instead of the tests. It is no
// test by itself, so no list of the tests holds it, and a run of them all
// does not run it alone.

#include <QProcessEnvironment>
#include <optional>

using TTestChildBody = int (*)();

// Registers aBody, whose result is the copy's exit status, under aName.
bool RegisterTestChild(const char *aName, TTestChildBody aBody);

#define KELNO_TEST_CHILD(NAME)                                                                                         \
  static int NAME##Body();                                                                                             \
  [[maybe_unused]] static const bool NAME##Registered = RegisterTestChild(#NAME, &NAME##Body);                         \
  static int NAME##Body()

// aEnvironment with what has a copy of this test program run the child
// aName.
QProcessEnvironment TestChildEnvironment(const char *aName,
                                         QProcessEnvironment aEnvironment = QProcessEnvironment::systemEnvironment());

// For the shared main: the exit status of the child the environment names,
// if it names one; the programs the child starts do not see the name.
std::optional<int> RunTestChildIfAsked();
