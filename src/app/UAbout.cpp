/*
 * Builds the fixed-size About dialog: a drawn logo, the software description, code, version and
 * document code, one row for each program directory in use, a link and an OK button. The
 * constructor places everything at absolute positions and works out the client size from the
 * directory rows. FormShow fills the identity values on each showing and applies that size again.
 * Clicking either the logo or the link opens the home page for the software code.
 */
#include "UAbout.h"

#include "Version_Check.h"
#include "Web_Addresses.h"
#include "common/Click_Label.h"
#include "common/Look.h"
#include "common/Maker.h"
#include "common/Program_State.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int Logo_Size = 81;
constexpr int Client_Width = 425; // at least: a long directory widens the box
constexpr int Value_Left = 224;
constexpr int Dirs_Top = 120;
constexpr int Dir_Spacing = 18;
constexpr int Dir_Path_Left = 132;

// Our maker's mark: a white V over a wave on a teal tile.
QPixmap Draw_Logo()
{
    // The logo is drawn at the same size as Image2, so setScaledContents shows it one to one.
    QPixmap logo(Logo_Size, Logo_Size);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 104, 120));
    // The tile is inset one pixel on each side, so its antialiased rounded edges stay inside the
    // pixmap.
    painter.drawRoundedRect(QRectF(1, 1, Logo_Size - 2, Logo_Size - 2), 14, 14);

    QPainterPath wave;
    wave.moveTo(8, 62);
    wave.cubicTo(24, 52, 40, 72, 56, 62);
    wave.cubicTo(64, 57, 70, 58, 74, 60);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(240, 160, 40), 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(wave);

    QPainterPath letter;
    letter.moveTo(20, 14);
    letter.lineTo(40.5, 54);
    letter.lineTo(61, 14);
    // The V is drawn after the wave, so where the two meet the white letter lies on top; the round
    // join softens its lower point.
    painter.setPen(QPen(Qt::white, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(letter);
    return logo;
}

QLabel *Make_Label(const char *name, const QString &text, int left, int top, QWidget *parent)
{
    QLabel *label = Look::Plain_Label(parent);
    label->setObjectName(QLatin1String(name));
    label->move(left, top);
    Look::Set_Text(label, text);
    return label;
}

} // namespace

const QString TFAbout::Document_Code = QStringLiteral("MNT4410");

TFAbout::TFAbout(const Program_State &state, QWidget *parent) : QDialog(parent), state_(state)
{
    setObjectName(QStringLiteral("FAbout"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    Look::Apply_Window_Style(this);
    setWindowTitle(QStringLiteral("About..."));

    Image2 = new Click_Label(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(16, 16, Logo_Size, Logo_Size);
    Image2->setScaledContents(true);
    Image2->setPixmap(Draw_Logo());
    Image2->setCursor(Qt::PointingHandCursor);

    Label1 = Make_Label("Label1", QStringLiteral("Software Velmora "), 112, 14, this);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    // The size is set again after the switch to bold, so the label is wide enough for the wider
    // bold text.
    Label1->adjustSize();
    Label2 = Make_Label("Label2", QString(), 112, 32, this);
    Label6 = Make_Label("Label6", QStringLiteral("Software Code : "), 112, 58, this);
    Label9 = Make_Label("Label9", QString(), Value_Left, 58, this);
    Label3 = Make_Label("Label3", QStringLiteral("Version :"), 112, 76, this);
    Label10 = Make_Label("Label10", QString(), Value_Left, 76, this);
    Label8 = Make_Label("Label8", QStringLiteral("Document Code :"), 112, 94, this);
    Label12 = Make_Label("Label12", QString(), Value_Left, 94, this);

    // Where this run keeps its files: asked for whenever a file is not where the
    // user looked. The box grows by these rows, and wider for a long path.
    int width = Client_Width;
    int top = Dirs_Top;
    for (const Program_Dirs::Entry &entry : state.Dirs.In_Use()) {
        // Rows are numbered from 1 by how many rows exist so far, which gives the object names
        // L_Dir_What_1 and L_Dir_Path_1, then L_Dir_What_2, and so on.
        const int row = int(L_Dir_What.size()) + 1;
        L_Dir_What.append(Make_Label(qPrintable(QStringLiteral("L_Dir_What_%1").arg(row)),
                                     entry.what + QStringLiteral(" :"), 16, top, this));
        QLabel *path = Make_Label(qPrintable(QStringLiteral("L_Dir_Path_%1").arg(row)),
                                  QDir::toNativeSeparators(entry.path), Dir_Path_Left, top, this);
        path->setTextInteractionFlags(Qt::TextSelectableByMouse);
        L_Dir_Path.append(path);
        // A path label 400 pixels wide gives 132 + 400 + 16 = 548, which replaces the minimum of
        // 425.
        width = std::max(width, Dir_Path_Left + path->width() + 16);
        top += Dir_Spacing;
    }
    // The 44 pixels below the last row hold the OK button at height - 40 and the link. With three
    // rows, top = 120 + 3 * 18 = 174 and the height is 218.
    client_size_ = QSize(width, top + 44);

    Label4 = new Click_Label(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->Show_As_Link(true);
    Look::Set_Text(Label4, Maker::Web_Server);
    // The link is placed from the finished client size, so this must come after the directory
    // loop; it sits 12 pixels in from the bottom right corner.
    Label4->move(client_size_.width() - 12 - Label4->width(),
                 client_size_.height() - 12 - Label4->height());

    LbButton1 = new QPushButton(QStringLiteral("OK"), this);
    LbButton1->setObjectName(QStringLiteral("LbButton1"));
    LbButton1->setGeometry(16, client_size_.height() - 40, Logo_Size, 28);

    // The logo and the link share one handler, so both open the same page.
    connect(Image2, &Click_Label::Clicked, this, &TFAbout::Label4Click);
    connect(Label4, &Click_Label::Clicked, this, &TFAbout::Label4Click);
    connect(LbButton1, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(client_size_);
}

void TFAbout::showEvent(QShowEvent *event)
{
    // This runs on every showing, so the labels follow the program state as it is each time the
    // dialog opens.
    FormShow();
    QDialog::showEvent(event);
}

void TFAbout::FormShow()
{
    Look::Set_Text(Label2, state_.SW_Desc);
    Look::Set_Text(Label9, state_.SW_Code);
    Look::Set_Text(Label10, Version_Check::Software_Version);
    Look::Set_Text(Label12, Document_Code);
    // This is the same size the constructor set; client_size_ is assigned only in the constructor.
    setFixedSize(client_size_);
}

void TFAbout::Label4Click()
{
    QDesktopServices::openUrl(Web_Addresses::Home_Page(state_.SW_Code));
}
