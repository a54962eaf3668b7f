/*
 * Shows the read side and the write side of the data array map side by side, with a legend of the
 * four cell states and a list of findings. FormShow reads the map from the active configuration
 * directory and keeps a copy in map_. Show_Map then draws both views and the list from that copy.
 * Set_Lang redraws from the same copy after a language change, but only once a map has been shown.
 */
#include "UData_Array_Map.h"

#include "Data_Array_View.h"
#include "common/File_Message.h"
#include "common/Look.h"
#include "common/Messenger.h"
#include "common/Program_State.h"
#include "common/Title_Band.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int Caption_Text = 1160;
constexpr int Description_Text = 1161;
constexpr int Read_Side_Text = 1162;
constexpr int Write_Side_Text = 1163;
// Legend texts are looked up as First_Legend_Text + i, so the four states in the constructor's
// list must stay in the order of these texts, 1164 to 1167.
constexpr int First_Legend_Text = 1164; // one per state, in the order of the states
constexpr int Findings_Text = 1168;
constexpr int No_Finding_Text = 1169;
constexpr int Close_Text = 1170;

QWidget *Swatch(Data_Array_View::State state, QWidget *parent)
{
    auto *swatch = new QFrame(parent);
    swatch->setFixedSize(14, 14);
    swatch->setStyleSheet(
        QStringLiteral("background: %1;").arg(Data_Array_View::Colour_Of(state).name()));
    return swatch;
}

} // namespace

TFData_Array_Map::TFData_Array_Map(Program_State &state, Messenger &messages, QWidget *parent)
    : QDialog(parent), state_(state), messages_(messages)
{
    setObjectName(QStringLiteral("FData_Array_Map"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    Look::Apply_Window_Style(this);
    resize(1240, 720);

    title_ = new Title_Band(state_.SW_Code, this);
    auto *body = new QWidget(this);
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(16, 0, 16, 0);
    L_Read_Side = Look::Grey_Bold_Label(body);
    L_Write_Side = Look::Grey_Bold_Label(body);
    Read_Side = new Data_Array_View(body);
    Read_Side->setObjectName(QStringLiteral("Read_Side"));
    Write_Side = new Data_Array_View(body);
    Write_Side->setObjectName(QStringLiteral("Write_Side"));
    grid->addWidget(L_Read_Side, 0, 0);
    grid->addWidget(L_Write_Side, 0, 1);
    grid->addWidget(Read_Side, 1, 0);
    grid->addWidget(Write_Side, 1, 1);
    // Rows 1 and 4 share the spare height 3 to 1, so the views grow three times as fast as the
    // findings list.
    grid->setRowStretch(1, 3);

    auto *legend = new QHBoxLayout;
    for (auto state :
         {Data_Array_View::State::Filled_And_Taken, Data_Array_View::State::Filled_Only,
          Data_Array_View::State::Taken_Not_Filled, Data_Array_View::State::Filled_Twice}) {
        // Each state gets a swatch in its view colour, then a label that Set_Lang fills.
        legend->addWidget(Swatch(state, body));
        QLabel *text = Look::Plain_Label(body);
        Legend.append(text);
        legend->addWidget(text);
        legend->addSpacing(16);
    }
    legend->addStretch();
    grid->addLayout(legend, 2, 0, 1, 2);
    L_Findings = Look::Grey_Bold_Label(body);
    LB_Findings = new QListWidget(body);
    LB_Findings->setObjectName(QStringLiteral("LB_Findings"));
    grid->addWidget(L_Findings, 3, 0, 1, 2);
    grid->addWidget(LB_Findings, 4, 0, 1, 2);
    grid->setRowStretch(4, 1);

    Btn_Close = Look::Band_Button("Btn_Close", this);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 6, 16, 6);
    buttons->addStretch();
    buttons->addWidget(Btn_Close);
    Look::Stack_Window(this, title_, body, buttons);
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::accept);
    Set_Lang();
}

void TFData_Array_Map::Set_Lang()
{
    setWindowTitle(state_.Text(Caption_Text));
    Look::Set_Text(title_->L_SW_Desc, state_.Text(Description_Text));
    L_Read_Side->setText(state_.Text(Read_Side_Text));
    L_Write_Side->setText(state_.Text(Write_Side_Text));
    for (int i = 0; i < Legend.size(); ++i)
        Legend.at(i)->setText(state_.Text(First_Legend_Text + i));
    L_Findings->setText(state_.Text(Findings_Text));
    Btn_Close->setText(state_.Text(Close_Text));
    // Before FormShow succeeds, map_ holds nothing read, so drawing waits until then.
    if (shown_)
        Show_Map();
}

bool TFData_Array_Map::FormShow()
{
    QString error;
    const std::optional<Data_Array_Map::Map> map =
        Data_Array_Map::Read(state_.Active_Conf_Dir, &error);
    if (!map) {
        // The error names the file first; the text table's message leads.
        messages_.Error(state_.Text(Cannot_Read_Text) + error);
        return false;
    }
    // A failed read returns early, leaving map_ and shown_ as they were, so an earlier map stays
    // on screen.
    map_ = *map;
    shown_ = true;
    Show_Map();
    return true;
}

void TFData_Array_Map::Show_Map()
{
    Read_Side->Show(map_, Data_Array_Map::Side::Read, state_.Texts);
    Write_Side->Show(map_, Data_Array_Map::Side::Write, state_.Texts);
    // Clearing first keeps a redraw after a language change from adding the findings a second
    // time.
    LB_Findings->clear();
    for (const Data_Array_Map::Finding &finding : map_.findings)
        LB_Findings->addItem(Data_Array_Map::Finding_Text(map_, finding, state_.Texts));
    // An empty list still gets one line, so it never looks as if nothing was loaded.
    if (map_.findings.isEmpty())
        LB_Findings->addItem(state_.Text(No_Finding_Text));
}
