#pragma once

#include <QByteArray>
#include <QStringView>

#include <optional>

// The JSON-like texts of the command link, both ways, without a JSON parser: the requests vary in
// their whitespace but the player only ever needs a few values out of them, and the replies must
// keep an exact shape (key order, no spaces) because the panel cuts them at fixed markers.
namespace JsonText {

// Position just after the colon (and any spaces) of the first "key" at or after `from` that is
// followed by a colon; -1 if there is none.
qsizetype valueStart(QStringView text, QStringView key, qsizetype from = 0);

// The value of that key: the text inside the quotes for a string (escapes undone), the bare token
// for a number, true or false. Nothing when the key is missing or its string is not closed.
std::optional<QString> value(QStringView text, QStringView key, qsizetype from = 0);

// `text` as a JSON string, quotes included, in UTF-8.
QByteArray quoted(QStringView text);

} // namespace JsonText
