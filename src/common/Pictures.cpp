/*
 * Draws the program's icons at run time. Each Kind maps to a fill colour and one glyph, and
 * Picture() paints a filled circle on a transparent square pixmap with the glyph centred in bold
 * white.
 */
#include "Pictures.h"

#include <QPainter>
#include <QPixmap>

namespace Pictures {

namespace {

struct Look_Of
{
    QColor colour;
    QString glyph;
};

Look_Of Look_For(Kind kind)
{
    switch (kind) {
    case Kind::New:
        return {QColor(46, 139, 87), QStringLiteral("+")};
    case Kind::Open:
        return {QColor(218, 165, 32), QStringLiteral("\u25B8")};
    case Kind::Parameters:
        return {QColor(70, 130, 180), QStringLiteral("P")};
    case Kind::OPC_UA:
        return {QColor(65, 105, 225), QStringLiteral("U")};
    case Kind::SNMP_Access:
        return {QColor(160, 82, 45), QStringLiteral("S")};
    case Kind::SNMP_MIB:
        return {QColor(128, 0, 128), QStringLiteral("M")};
    case Kind::Update:
        return {QColor(178, 34, 34), QStringLiteral("\u2191")};
    case Kind::Info:
        return {QColor(100, 100, 100), QStringLiteral("i")};
    case Kind::Map:
        return {QColor(100, 100, 100), QStringLiteral("\u25A6")};
    case Kind::Options:
        return {QColor(100, 100, 100), QStringLiteral("\u2261")};
    case Kind::Close:
        return {QColor(100, 100, 100), QStringLiteral("\u00D7")};
    }
    // Reached only for a value outside the listed kinds; it gives a grey circle with no glyph.
    return {Qt::gray, QString()};
}

} // namespace

QIcon Picture(Kind kind, int size)
{
    const Look_Of look = Look_For(kind);
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.colour);
    // The circle is inset by one pixel so its antialiased edge stays inside the pixmap; size 24
    // gives a 22-pixel circle starting at (1, 1).
    painter.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    QFont font = painter.font();
    font.setBold(true);
    // The glyph's type is two thirds of the size, so size 24 gives 16 pixels.
    font.setPixelSize(size * 2 / 3);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, look.glyph);
    return QIcon(pixmap);
}

} // namespace Pictures
