#pragma once

#include <QByteArray>
#include <QStringList>

namespace kt::test {

struct Run_Result {
    int exit_code = -1;  // -1: did not finish or crashed
    QByteArray out;
    QByteArray err;
};

// Runs the built ktconf with `args` and waits up to 30 s for it; a run
// that does not finish adds a test failure.
Run_Result Run_Ktconf(const QStringList& args);
// The same for the program at `program` (a copy of ktconf elsewhere).
Run_Result Run_Program(const QString& program, const QStringList& args);

}  // namespace kt::test
