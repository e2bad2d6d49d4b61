#include "support/run_ktconf.hpp"

#include <QProcess>

#include <gtest/gtest.h>

namespace kt::test {

Run_Result Run_Ktconf(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(KT_BIN_DIR "/ktconf"), args);
    Run_Result result;
    if (!process.waitForFinished(30000)) {
        ADD_FAILURE() << "ktconf did not finish: " << process.errorString().toStdString();
        return result;
    }
    result.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

}  // namespace kt::test
