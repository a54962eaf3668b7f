#pragma once

#include <QString>

// The maker's identity as the program shows it and writes it into generated files.
// Placeholders under the example domain until the real values are known; the build
// may name the real web server (CMake cache variable SWT4410_MAKER_WEB_SERVER).
#ifndef SWT4410_MAKER_WEB_SERVER
#define SWT4410_MAKER_WEB_SERVER "www.example.com"
#endif

namespace Maker {

inline const QString Web_Server = QStringLiteral(SWT4410_MAKER_WEB_SERVER);
inline const QString Street = QStringLiteral("1 Example Road");
inline const QString Town = QStringLiteral("12345 Example City");
inline const QString Country = QStringLiteral("Exampleland");
inline const QString Email = QStringLiteral("info@example.com");
// The enterprise number set aside for documentation and examples.
inline constexpr int Enterprise_Number = 32473;

} // namespace Maker
