#pragma once
// The control's script interface as data: every method a host may call, with
// its dispatch id, parameter kinds and result. Hosts (the command-line host,
// later the window and web hosts) look names up here and call
// CTavrinXCtrl::Invoke; none of them keeps a table of its own.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <span>

class CTavrinXCtrl;

namespace control {

// The identity the control reports to hosts.
inline constexpr char16_t kProgId[] = u"TAVRINX8.TavrinXCtrl.1";
inline constexpr char16_t kUserTypeName[] = u"TavrinX Control";
inline constexpr char16_t kControlVersion[] = u"8.0.0.45";

enum class ParamKind { Text, Short };
enum class ResultKind { None, Bool };

struct DispatchEntry {
    int dispid;
    const char16_t *name;
    const char *params;  // one letter per parameter: 'S' text, 'I' short
    ResultKind result;
    const char *summary;  // one line in English, for the hosts' --help

    int paramCount() const;
    ParamKind param(int index) const;
};

// The whole table, in dispatch-id order (AboutBox last).
std::span<const DispatchEntry> DispatchTable();

// What a setCommand call carries after its category.
struct SetCommandValues {
    const QString &item;
    const QString &tag;
    const QString &value1;
    const QString &value2;
};

// One word setCommand takes: its category and item, compared exactly ("true"
// and "false" are the items of PrintingMessage and CtrlFormConfirm; no item:
// any other item of the category), the rest of the call as the hosts' --help
// shows it, one line in English, and what it does to the control. setCommand
// takes these and no other.
struct SetCommandWord {
    const char16_t *category;
    const char16_t *item;  // null: any other item of the category
    const char *rest;     // TAG VALUE1 VALUE2 as typed, e.g. `"" N`
    const char *summary;  // one line in English, for the hosts' --help
    bool (*apply)(CTavrinXCtrl &control, const SetCommandValues &values);
};

// Every setCommand word, by category (control/core/setcommand.cpp).
std::span<const SetCommandWord> SetCommandWords();

// The entry whose name equals `name` without regard to case, or null.
const DispatchEntry *FindMethod(const QString &name);

// A "short" argument as Automation would coerce a script's text: the
// leading decimal integer, clamped to 16 bits; false when the text holds none.
bool ToShort(const QVariant &value, qint16 *out);

// A decimal integer as the run-time library reads it: leading blanks and a
// sign, then at most ten digits; a text without digits gives 0.
int LeadingInteger(const QString &text);

} // namespace control
