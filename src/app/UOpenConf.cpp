/*
 * A resizable dialog that lists the configuration directories under the projects directory so the
 * user can pick one. Each showing reads the list again and selects the active configuration, or
 * the first entry when the active one is not listed. Changes of the current row are copied into
 * Name_Conf. OK or a double click accepts and the caller reads Name_Conf, while Cancel rejects.
 */
#include "UOpenConf.h"

#include "Configurations.h"
#include "common/Look.h"
#include "common/Program_State.h"
#include "common/Title_Band.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFOpenConf::TFOpenConf(Program_State &state, QWidget *parent) : QDialog(parent), state_(state)
{
    setObjectName(QStringLiteral("FOpenConf"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    Look::Apply_Window_Style(this);
    resize(377, 351);

    title_ = new Title_Band(state_.SW_Code, this);
    Label1 = Look::Plain_Label(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 8, 16, 8);
    body->addWidget(Label1);
    body->addWidget(ListBox1, 1);
    body->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title_);
    layout->addLayout(body, 1);

    // names_ and the list widget hold the same entries in the same order, so a row number indexes
    // names_ directly. A row of -1, as when the list is emptied, leaves Name_Conf unchanged.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            Name_Conf = names_.at(row);
    });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void TFOpenConf::Set_Lang()
{
    setWindowTitle(state_.Text(200));
    Look::Set_Text(title_->L_SW_Desc, state_.Text(201));
    Label1->setText(state_.Text(202));
    Btn_OK->setText(state_.Text(203));
    Btn_Cancel->setText(state_.Text(204));
    Look::Set_Hint(ListBox1, state_.Text(205));
    Look::Set_Hint(Btn_OK, state_.Text(206));
    Look::Set_Hint(Btn_Cancel, state_.Text(207));
}

void TFOpenConf::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TFOpenConf::Load_Existing_Configuration()
{
    // names_ is set before the widget is refilled, so any row change raised while the widget fills
    // already indexes the new list.
    names_ = Configurations::List(state_.Projects_Dir);
    ListBox1->clear();
    ListBox1->addItems(names_);
}

void TFOpenConf::FormShow()
{
    // Refilling the list can move the current row and so overwrite Name_Conf; putting the saved
    // value back means only the selection below or the user changes it.
    const QString saved_name = Name_Conf;
    Load_Existing_Configuration();
    Name_Conf = saved_name;
    // For example, projects directory /p and active directory /p/Line2 give "Line2". An empty
    // active directory gives an empty name, which matches no listed directory.
    const QString active = Configurations::Name_Of(state_.Projects_Dir, state_.Active_Conf_Dir);
    int row = Configurations::Search_Open_Conf(names_, active);
    // When the active configuration is not listed, row 0 is used. An empty list selects no row and
    // leaves Name_Conf as it was.
    if (row < 0 && !names_.isEmpty())
        row = 0;
    if (row >= 0)
        ListBox1->setCurrentRow(row);
}
