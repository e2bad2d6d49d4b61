#include "support/run_ktconf.hpp"

#include <QProcess>

#include <gtest/gtest.h>

namespace kt::test {

Run_Result Run_Ktconf(const QStringList& args) {
    return Run_Program(QStringLiteral(KT_BIN_DIR "/ktconf"), args);
}

Run_Result Run_Program(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    Run_Result result;
    if (!process.waitForFinished(30000)) {
        ADD_FAILURE() << program.toStdString() << " did not finish: " << process.errorString().toStdString();
        return result;
    }
    result.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

}  // namespace kt::test
