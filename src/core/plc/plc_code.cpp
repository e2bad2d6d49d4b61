#include "core/plc/plc_code.hpp"

#include <QLocale>

#include <cmath>

namespace kt::plc {

namespace {

QString Hex(std::uint64_t value) {
    return QStringLiteral("16#") + QString::number(value, 16).toUpper();
}

std::uint64_t Ones(int bits) {
    return bits >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
}

QString Pow2(int bits) {
    return QString::number(std::uint64_t{1} << bits);
}

// The largest value of the target's real type that is not above `limit`
// (a clamp must not round past the valid range).
double Real_At_Most(std::uint64_t limit, Dialect dialect) {
    if (dialect == Dialect::Logix) {
        auto f = static_cast<float>(limit);
        if (static_cast<long double>(f) > static_cast<long double>(limit)) {
            f = std::nextafter(f, 0.0f);
        }
        return f;
    }
    auto d = static_cast<double>(limit);
    if (static_cast<long double>(d) > static_cast<long double>(limit)) {
        d = std::nextafter(d, 0.0);
    }
    return d;
}

double Lowest(const Signal& s) {
    return s.is_signed ? -std::ldexp(1.0, s.bits - 1) : 0.0;
}

// " * 0.125 + 40.0" / " - 40.0": the scaling of a value, nothing for 1 and 0.
QString Scaling(const Signal& s) {
    QString text;
    if (s.factor != 1) {
        text += QStringLiteral(" * ") + Real_Literal(s.factor);
    }
    if (s.offset > 0) {
        text += QStringLiteral(" + ") + Real_Literal(s.offset);
    } else if (s.offset < 0) {
        text += QStringLiteral(" - ") + Real_Literal(-s.offset);
    }
    return text;
}

// "(R - 40.0) / 0.125": the inverse of Scaling on `var`.
QString Unscaling(const Signal& s, const QString& var) {
    QString text = var;
    if (s.offset > 0) {
        text = QStringLiteral("(%1 - %2)").arg(text, Real_Literal(s.offset));
    } else if (s.offset < 0) {
        text = QStringLiteral("(%1 + %2)").arg(text, Real_Literal(-s.offset));
    }
    if (s.factor != 1) {
        text += QStringLiteral(" / ") + Real_Literal(s.factor);
    }
    return text;
}

struct Writer {
    const Array_Export& array;
    const Code_Scope& scope;
    QStringList lines;

    QString Element(int byte) const {
        const Member* m = array.type.At(byte);
        return QStringLiteral("%1.%2[%3]").arg(scope.raw, m->name).arg(byte - m->offset);
    }
    QString Val(const QString& name) const { return scope.values + name; }
    void Put(int indent, const QString& line) { lines << QString(indent * 4, QLatin1Char(' ')) + line; }

    QString Valid_Test(const Signal& s, const QString& w) const {
        if (s.is_signed || s.ranges == Range_Kind::None) {
            return scope.dialect == Dialect::Logix ? QStringLiteral("1") : QStringLiteral("TRUE");
        }
        if (scope.dialect == Dialect::Logix && s.bits == 32) {
            // The DINT holds FAFFFFFF and above as negative numbers.
            const std::int64_t low = static_cast<std::int64_t>(Valid_Max(s)) - (std::int64_t{1} << 32);
            return QStringLiteral("(%1 >= 0) OR (%1 <= %2)").arg(w).arg(low);
        }
        return QStringLiteral("%1 <= %2")
            .arg(w, s.ranges == Range_Kind::Bytes ? Hex(Valid_Max(s)) : QString::number(Valid_Max(s)));
    }

    void Iec_Decode(const Signal& s) {
        bool first = true;
        for (const Part& p : Parts_Of(s)) {
            QString t = QStringLiteral("BYTE_TO_LWORD(%1)").arg(Element(p.byte));
            if (p.lo > 0) {
                t = QStringLiteral("SHR(%1, %2)").arg(t).arg(p.lo);
            }
            if (p.lo + p.count < 8) {
                t += QStringLiteral(" AND ") + Hex(Ones(p.count));
            }
            if (p.shift > 0) {
                t = QStringLiteral("SHL(%1, %2)").arg(t).arg(p.shift);
            }
            Put(0, first ? QStringLiteral("W := %1;").arg(t) : QStringLiteral("W := W OR (%1);").arg(t));
            first = false;
        }
        if (s.is_signed && s.bits < 64) {
            Put(0, QStringLiteral("IF (W AND %1) <> 0 THEN").arg(Hex(std::uint64_t{1} << (s.bits - 1))));
            Put(1, QStringLiteral("W := W OR %1;").arg(Hex(~Ones(s.bits))));
            Put(0, QStringLiteral("END_IF;"));
        }
        Put(0, QStringLiteral("%1_Valid := %2;").arg(s.var, Valid_Test(s, QStringLiteral("W"))));
        switch (s.kind) {
            case Value_Kind::Bool:
                Put(0, QStringLiteral("%1 := W <> 0;").arg(s.var));
                break;
            case Value_Kind::Dint:
                Put(0, s.is_signed ? QStringLiteral("%1 := LINT_TO_DINT(LWORD_TO_LINT(W));").arg(s.var)
                                   : QStringLiteral("%1 := ULINT_TO_DINT(LWORD_TO_ULINT(W));").arg(s.var));
                break;
            case Value_Kind::Real:
                Put(0, QStringLiteral("%1 := %2%3;")
                           .arg(s.var,
                                s.is_signed ? QStringLiteral("LINT_TO_LREAL(LWORD_TO_LINT(W))")
                                            : QStringLiteral("ULINT_TO_LREAL(LWORD_TO_ULINT(W))"),
                                Scaling(s)));
                break;
        }
    }

    void Clamp(int indent, const Signal& s, const QString& var, bool real) {
        const double low = Lowest(s);
        const std::uint64_t high = Valid_Max(s);
        const QString lo = real ? Real_Literal(low) : QString::number(static_cast<std::int64_t>(low));
        const QString hi = real ? Real_Literal(Real_At_Most(high, scope.dialect)) : QString::number(high);
        Put(indent, QStringLiteral("IF %1 < %2 THEN").arg(var, lo));
        Put(indent + 1, QStringLiteral("%1 := %2;").arg(var, lo));
        Put(indent, QStringLiteral("ELSIF %1 > %2 THEN").arg(var, hi));
        Put(indent + 1, QStringLiteral("%1 := %2;").arg(var, hi));
        Put(indent, QStringLiteral("END_IF;"));
    }

    void Iec_Encode(const Signal& s) {
        Put(0, QStringLiteral("IF %1_Valid THEN").arg(s.var));
        if (s.kind == Value_Kind::Bool) {
            Put(1, QStringLiteral("W := BOOL_TO_LWORD(%1);").arg(s.var));
        } else {
            Put(1, s.kind == Value_Kind::Dint ? QStringLiteral("R := DINT_TO_LREAL(%1);").arg(s.var)
                                              : QStringLiteral("R := %1;").arg(s.var));
            if (s.factor != 1 || s.offset != 0) {
                Put(1, QStringLiteral("R := %1;").arg(Unscaling(s, QStringLiteral("R"))));
            }
            Clamp(1, s, QStringLiteral("R"), true);
            Put(1, s.is_signed ? QStringLiteral("W := LINT_TO_LWORD(LREAL_TO_LINT(R));")
                               : QStringLiteral("W := ULINT_TO_LWORD(LREAL_TO_ULINT(R));"));
        }
        Put(0, QStringLiteral("ELSE"));
        Put(1, QStringLiteral("W := %1; (* not available *)").arg(Hex(Ones(s.bits))));
        Put(0, QStringLiteral("END_IF;"));
        for (const Part& p : Parts_Of(s)) {
            const QString e = Element(p.byte);
            const QString bits = p.shift > 0 ? QStringLiteral("SHR(W, %1)").arg(p.shift) : QStringLiteral("W");
            if (p.count == 8) {
                Put(0, QStringLiteral("%1 := LWORD_TO_BYTE(%2);").arg(e, bits));
                continue;
            }
            QString t = QStringLiteral("%1 AND %2").arg(bits, Hex(Ones(p.count)));
            if (p.lo > 0) {
                t = QStringLiteral("SHL(%1, %2)").arg(t).arg(p.lo);
            }
            const std::uint64_t keep = 0xFF & ~(Ones(p.count) << p.lo);
            Put(0, QStringLiteral("%1 := (%1 AND %2) OR LWORD_TO_BYTE(%3);").arg(e, Hex(keep), t));
        }
    }

    // The runs of a Logix signal, the raw bit 31 split off: a DINT
    // product must stay below 2^31.
    struct Logix_Part {
        Part part;
        bool top_bit = false;  // only raw bit 31, moved by bit access
    };
    static std::vector<Logix_Part> Logix_Parts(const Signal& s) {
        std::vector<Logix_Part> out;
        for (Part p : Parts_Of(s)) {
            if (p.shift + p.count == 32) {
                Part top{p.byte, p.lo + p.count - 1, 1, 31};
                --p.count;
                if (p.count > 0) {
                    out.push_back({p, false});
                }
                out.push_back({top, true});
            } else {
                out.push_back({p, false});
            }
        }
        return out;
    }

    void Logix_Decode(const Signal& s) {
        const QString w = Val(QStringLiteral("W"));
        const QString v = Val(s.var);
        Put(0, QStringLiteral("%1 := 0;").arg(w));
        for (const Logix_Part& lp : Logix_Parts(s)) {
            const Part& p = lp.part;
            if (lp.top_bit) {
                Put(0, QStringLiteral("%1.31 := %2.%3;").arg(w, Element(p.byte)).arg(p.lo));
                continue;
            }
            // The SINT is sign-extended: masking comes first.
            QString t = QStringLiteral("(%1 AND %2)").arg(Element(p.byte), Hex(Ones(p.count) << p.lo));
            if (p.lo > 0) {
                t = QStringLiteral("%1 / %2").arg(t, Pow2(p.lo));
            }
            if (p.shift > 0) {
                t = QStringLiteral("%1 * %2").arg(t, Pow2(p.shift));
            }
            Put(0, QStringLiteral("%1 := %1 OR (%2);").arg(w, t));
        }
        if (s.is_signed && s.bits < 32) {
            Put(0, QStringLiteral("IF %1 >= %2 THEN").arg(w, Pow2(s.bits - 1)));
            Put(1, s.bits < 31 ? QStringLiteral("%1 := %1 - %2;").arg(w, Pow2(s.bits))
                               : QStringLiteral("%1 := %1 - %2 - %2;").arg(w, Pow2(30)));
            Put(0, QStringLiteral("END_IF;"));
        }
        Put(0, QStringLiteral("%1_Valid := %2;").arg(v, Valid_Test(s, w)));
        switch (s.kind) {
            case Value_Kind::Bool:
                Put(0, QStringLiteral("%1 := %2 <> 0;").arg(v, w));
                break;
            case Value_Kind::Dint:
                Put(0, QStringLiteral("%1 := %2;").arg(v, w));
                break;
            case Value_Kind::Real:
                if (!s.is_signed && s.bits == 32) {
                    Put(0, QStringLiteral("IF %1 < 0 THEN").arg(w));
                    Put(1, QStringLiteral("%1 := %2 + 4294967296.0;").arg(v, w));
                    Put(0, QStringLiteral("ELSE"));
                    Put(1, QStringLiteral("%1 := %2;").arg(v, w));
                    Put(0, QStringLiteral("END_IF;"));
                } else {
                    Put(0, QStringLiteral("%1 := %2;").arg(v, w));
                }
                if (s.factor != 1 || s.offset != 0) {
                    Put(0, QStringLiteral("%1 := %1%2;").arg(v, Scaling(s)));
                }
                break;
        }
    }

    void Logix_Encode(const Signal& s) {
        const QString w = Val(QStringLiteral("W"));
        const QString r = Val(QStringLiteral("R"));
        const QString t = Val(QStringLiteral("T"));
        const QString v = Val(s.var);
        Put(0, QStringLiteral("IF %1_Valid THEN").arg(v));
        if (s.kind == Value_Kind::Bool) {
            Put(1, QStringLiteral("IF %1 THEN").arg(v));
            Put(2, QStringLiteral("%1 := 1;").arg(w));
            Put(1, QStringLiteral("ELSE"));
            Put(2, QStringLiteral("%1 := 0;").arg(w));
            Put(1, QStringLiteral("END_IF;"));
        } else if (s.kind == Value_Kind::Dint) {
            Put(1, QStringLiteral("%1 := %2;").arg(w, v));
            if (!(s.is_signed && s.bits == 32)) {
                Clamp(1, s, w, false);
            }
        } else {
            Put(1, QStringLiteral("%1 := %2;").arg(r, Unscaling(s, v)));
            Clamp(1, s, r, true);
            if (!s.is_signed && s.bits == 32) {
                Put(1, QStringLiteral("IF %1 >= 2147483648.0 THEN").arg(r));
                Put(2, QStringLiteral("%1 := %1 - 4294967296.0;").arg(r));
                Put(1, QStringLiteral("END_IF;"));
            }
            Put(1, QStringLiteral("%1 := %2;").arg(w, r));
        }
        Put(0, QStringLiteral("ELSE"));
        Put(1, QStringLiteral("%1 := %2; (* not available *)")
                   .arg(w, s.bits == 32 ? QStringLiteral("-1") : QString::number(Ones(s.bits))));
        Put(0, QStringLiteral("END_IF;"));
        for (const Logix_Part& lp : Logix_Parts(s)) {
            const Part& p = lp.part;
            const QString e = Element(p.byte);
            if (lp.top_bit) {
                Put(0, QStringLiteral("%1.%2 := %3.31;").arg(e).arg(p.lo).arg(w));
                continue;
            }
            QString bits = QStringLiteral("(%1 AND %2)").arg(w, Hex(Ones(p.count) << p.shift));
            if (p.shift > 0) {
                bits = QStringLiteral("%1 / %2").arg(bits, Pow2(p.shift));
            }
            if (p.lo > 0) {
                bits = QStringLiteral("%1 * %2").arg(bits, Pow2(p.lo));
            }
            if (p.count == 8) {
                Put(0, QStringLiteral("%1 := %2;").arg(t, bits));
            } else {
                const std::uint64_t keep = 0xFF & ~(Ones(p.count) << p.lo);
                Put(0, QStringLiteral("%1 := (%2 AND %3) OR (%4);").arg(t, e, Hex(keep), bits));
            }
            // A SINT takes -128..127: the byte's upper half goes in negative.
            Put(0, QStringLiteral("IF %1 > 127 THEN").arg(t));
            Put(1, QStringLiteral("%1 := %1 - 256;").arg(t));
            Put(0, QStringLiteral("END_IF;"));
            Put(0, QStringLiteral("%1 := %2;").arg(e, t));
        }
    }
};

}  // namespace

bool Fits_Dialect(const Signal& s, Dialect dialect) {
    return s.bits >= 1 && s.bits <= (dialect == Dialect::Logix ? 32 : 64);
}

QString Value_Type(const Signal& s, Dialect dialect) {
    switch (s.kind) {
        case Value_Kind::Bool:
            return QStringLiteral("BOOL");
        case Value_Kind::Dint:
            return QStringLiteral("DINT");
        case Value_Kind::Real:
            break;
    }
    return dialect == Dialect::Logix ? QStringLiteral("REAL") : QStringLiteral("LREAL");
}

QString St_Comment(const QString& text) {
    QString body = text;
    for (QChar& c : body) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            c = QLatin1Char(' ');
        }
    }
    // Each replacement can make a new pair with the next character, so repeat.
    while (body.contains(QLatin1String("*)")) || body.contains(QLatin1String("(*"))) {
        body.replace(QLatin1String("*)"), QLatin1String("* )"));
        body.replace(QLatin1String("(*"), QLatin1String("( *"));
    }
    return QStringLiteral("(* ") + body + QStringLiteral(" *)");
}

QString Real_Literal(double value) {
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.'))) {
        text += QStringLiteral(".0");
    }
    return text;
}

QString Signal_Description(const Signal& s) {
    QString text = QStringLiteral("%1 (%2, row %3): array bit %4 (byte %5.%6), %7 bit%8, %9, %10")
                       .arg(s.name, s.message)
                       .arg(s.row)
                       .arg(s.lsb)
                       .arg(s.lsb / 8)
                       .arg(s.lsb % 8)
                       .arg(s.bits)
                       .arg(s.bits == 1 ? QString() : QStringLiteral("s"))
                       .arg(s.motorola ? QStringLiteral("Motorola") : QStringLiteral("Intel"),
                            s.is_signed ? QStringLiteral("signed") : QStringLiteral("unsigned"));
    text += QStringLiteral(", factor %1, offset %2").arg(Real_Literal(s.factor), Real_Literal(s.offset));
    if (!s.unit.isEmpty()) {
        text += QStringLiteral(", unit ") + s.unit;
    }
    return text;
}

QStringList Code_Lines(const Array_Export& array, const Code_Scope& scope) {
    Writer writer{array, scope, {}};
    for (const Signal& s : array.signal_list) {
        writer.Put(0, St_Comment(Signal_Description(s)));
        if (!Fits_Dialect(s, scope.dialect)) {
            writer.Put(0, St_Comment(QStringLiteral("left out here: more than 32 bits")));
            continue;
        }
        if (scope.dialect == Dialect::Iec) {
            array.input ? writer.Iec_Decode(s) : writer.Iec_Encode(s);
        } else {
            array.input ? writer.Logix_Decode(s) : writer.Logix_Encode(s);
        }
    }
    return writer.lines;
}

}  // namespace kt::plc
