/*
 * A resizable dialog that edits one MQTT topic or template text beside a table of keywords. The
 * caller sets TopicTemplate, Working_Mode, Pub_Sub and the text, then runs exec. Each show
 * refreshes the caption from TopicTemplate and rebuilds the keyword table. OK and Cancel only
 * close the dialog, and the caller reads RE_TopicTemplate afterwards.
 */
#include "UTopicTemplate.h"

#include "common/Look.h"
#include "common/Program_State.h"
#include "common/Title_Band.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column positions in ASG_Keywords: the keyword comes first, then its description.
constexpr int Keyword_Column = 0;
constexpr int Description_Column = 1;

} // namespace

TFTopicTemplate::TFTopicTemplate(Program_State &state, QWidget *parent)
    : QDialog(parent), state_(state)
{
    setObjectName(QStringLiteral("FTopicTemplate"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    Look::Apply_Window_Style(this);
    resize(635, 396);

    title_ = new Title_Band(state_.SW_Code, this);
    auto *body = new QWidget(this);
    auto *body_layout = new QHBoxLayout(body);
    body_layout->setContentsMargins(8, 8, 8, 8);
    RE_TopicTemplate = new QPlainTextEdit(body);
    RE_TopicTemplate->setObjectName(QStringLiteral("RE_TopicTemplate"));
    // The text and the keyword panel both have stretch factor 1, so they share the width equally.
    body_layout->addWidget(RE_TopicTemplate, 1);

    auto *keywords = new QWidget(body);
    keywords->setObjectName(QStringLiteral("P_Keywords"));
    auto *keywords_layout = new QVBoxLayout(keywords);
    keywords_layout->setContentsMargins(0, 0, 0, 0);
    L_List_Keywords = Look::Plain_Label(keywords);
    L_List_Keywords->setObjectName(QStringLiteral("L_List_Keywords"));
    // Starts with no rows and two columns; Laod_Keywords makes the row.
    ASG_Keywords = new QTableWidget(0, 2, keywords);
    ASG_Keywords->setObjectName(QStringLiteral("ASG_Keywords"));
    ASG_Keywords->verticalHeader()->hide();
    // The description column takes whatever width is left.
    ASG_Keywords->horizontalHeader()->setStretchLastSection(true);
    ASG_Keywords->setSelectionBehavior(QAbstractItemView::SelectRows);
    keywords_layout->addWidget(L_List_Keywords);
    keywords_layout->addWidget(ASG_Keywords, 1);
    body_layout->addWidget(keywords, 1);

    Btn_OK = Look::Band_Button("Btn_OK", this);
    Btn_Cancel = Look::Band_Button("Btn_Cancel", this);
    auto *band = new QHBoxLayout;
    band->setContentsMargins(16, 6, 16, 6);
    band->addStretch();
    band->addWidget(Btn_OK);
    band->addWidget(Btn_Cancel);
    Look::Stack_Window(this, title_, body, band);

    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void TFTopicTemplate::Set_Lang()
{
    // Show_Kind runs first, so the caption also follows a change of language; its choice depends
    // on TopicTemplate.
    Show_Kind();
    Look::Set_Text(L_List_Keywords, state_.Text(3204));
    ASG_Keywords->setHorizontalHeaderLabels({state_.Text(3205), state_.Text(3206)});
    Btn_OK->setText(state_.Text(3207));
    Btn_Cancel->setText(state_.Text(3208));
}

void TFTopicTemplate::Show_Kind()
{
    // 3201 and 3203 are used for a template, 3200 and 3202 for a topic.
    setWindowTitle(state_.Text(TopicTemplate ? 3201 : 3200));
    Look::Set_Text(title_->L_SW_Desc, state_.Text(TopicTemplate ? 3203 : 3202));
}

void TFTopicTemplate::showEvent(QShowEvent *event)
{
    // Refreshes the caption and the keywords before the base class shows the dialog, since the
    // caller sets TopicTemplate after construction.
    FormShow();
    QDialog::showEvent(event);
}

void TFTopicTemplate::FormShow()
{
    Show_Kind();
    Laod_Keywords();
    // The text field gets focus, so typing goes straight into the topic.
    RE_TopicTemplate->setFocus();
}

void TFTopicTemplate::Laod_Keywords()
{
    // This configuration offers no keywords: one empty row, whose keyword the user
    // may note down; a description belongs to a keyword the program knows.
    ASG_Keywords->clearContents();
    // clearContents keeps the row count, so setRowCount(1) makes exactly one row. Fresh items
    // replace the old ones on each show, so a note typed in earlier is dropped.
    ASG_Keywords->setRowCount(1);
    auto *keyword = new QTableWidgetItem;
    // The keyword cell can be edited; the description cell can only be selected.
    keyword->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    auto *description = new QTableWidgetItem;
    description->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    ASG_Keywords->setItem(0, Keyword_Column, keyword);
    ASG_Keywords->setItem(0, Description_Column, description);
}
