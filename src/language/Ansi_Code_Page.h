#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The 8-bit code page of the desktops the configurations come from (Windows-1252).
// Every 8-bit text without a byte-order mark goes through here: language files,
// the texts exchanged with the discovery library, the 8-bit text files we write.
// The table is our own so that it does not depend on what the Qt build offers.
namespace Ansi_Code_Page {

// Every byte has a character: the five bytes the code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same value, as the
// desktops read them, so that every byte survives a round trip.
QString Decode(QByteArrayView bytes);

// A character the code page cannot hold becomes "?".
QByteArray Encode(QStringView text);
// The same, added at the end of `bytes`, for texts built piece by piece.
void Append_Encoded(QStringView text, QByteArray &bytes);

} // namespace Ansi_Code_Page
