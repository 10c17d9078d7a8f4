/*
 * Keeps a table of named functions, filled by static initialisers before main, and runs the one an
 * environment variable names.
 */
#include "common/TestChild.h"

#include <QByteArray>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr char kChildVariable[] = "KELNO_TEST_CHILD";

std::map<std::string, TTestChildBody> &Children()
{
  // Built on first use, so registrations from other source files work in whatever order their
  // statics are initialised.
  static std::map<std::string, TTestChildBody> sChildren;
  return sChildren;
}

} // namespace

bool RegisterTestChild(const char *aName, TTestChildBody aBody)
{
  // A name already taken keeps its first body and gives false.
  return Children().emplace(aName, aBody).second;
}

QProcessEnvironment TestChildEnvironment(const char *aName, QProcessEnvironment aEnvironment)
{
  aEnvironment.insert(QLatin1String(kChildVariable), QLatin1String(aName));
  return aEnvironment;
}

std::optional<int> RunTestChildIfAsked()
{
  const QByteArray lName = qgetenv(kChildVariable);
  if (lName.isEmpty())
    return std::nullopt;
  qunsetenv(kChildVariable);
  const auto it = Children().find(lName.toStdString());
  if (it == Children().end()) {
    std::fprintf(stderr, "no test child named %s\n", lName.constData());
    return 2;
  }
  return it->second();
}
