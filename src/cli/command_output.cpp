#include "cli/commands.hpp"

#include "core/j1939/pgn_catalogue.hpp"

#include <QDir>

namespace kt::cli {

QByteArray Shown_Path(const QString& path) {
    return QDir::toNativeSeparators(path).toLocal8Bit();
}

QByteArray Tab_Cell(QString text) {
    for (QChar& c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) c = QLatin1Char(' ');
    }
    return text.toUtf8();
}

void Put_Line(std::FILE* to, const QByteArray& line) {
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), to);
    std::fputc('\n', to);
}

namespace {
const Paint_Module* painting = nullptr;
}

const Paint_Module* Painting() {
    return painting;
}

void Set_Painting(const Paint_Module* module) {
    painting = module;
}

QString Pgn_Acronym(std::uint32_t pgn) {
    const j1939::Pgn_Entry* entry = j1939::Find_Pgn(pgn);
    return entry != nullptr ? QString::fromLatin1(entry->acronym) : QString();
}

}  // namespace kt::cli
