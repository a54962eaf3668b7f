/*
 * An MQTT topic editor on Table_Editor with two tables, publish and subscribe, loaded from and
 * saved to one file. Double-clicking a template cell opens the shared TFTopicTemplate dialog on
 * that cell's text and writes the text back when the dialog ends with OK. Validation checks
 * publish and then subscribe, and stops at the first failure after switching to that table's tab.
 */
#include "UMQTT_Set_Topic.h"

#include "MQTT_Topics.h"
#include "UTopicTemplate.h"
#include "common/Grid_Model.h"
#include "common/Grid_View.h"
#include "common/Messenger.h"
#include "common/Program_State.h"

#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

Table_Editor_Declaration Declaration()
{
    Table_Editor_Declaration d;
    d.object_name = QStringLiteral("FMQTT_Set_Topic");
    // The last number, 3123, is the delete question.
    d.texts = {3100, 3101, 3102, 3103, 3104, 3105, 3106, 3107,
               3108, 3109, 3110, 3111, 3112, 3113, 3123};
    d.client_size = QSize(1100, 337);
    d.insert_marks_row = false;
    d.tables = {&MQTT_Topics::Publish_Table(), &MQTT_Topics::Subscribe_Table()};
    return d;
}

} // namespace

TFMQTT_Set_Topic::TFMQTT_Set_Topic(Program_State &state, Messenger &messages,
                                   TFTopicTemplate &topic_template, QWidget *parent)
    : Table_Editor(Declaration(), state, messages, parent), topic_template_(topic_template)
{
    // Each lambda captures its own table index, so a double click in either view opens a cell of
    // that view's table.
    for (int table : {Pub, Sub}) {
        connect(View(table), &QAbstractItemView::doubleClicked, this,
                [this, table](const QModelIndex &index) {
                    if (index.column() == Template_Column(table))
                        Show_Form_Topic(table, index.row() + 1);
                });
    }
    Set_Lang();
}

int TFMQTT_Set_Topic::Template_Column(int table) const
{
    // Any index other than Pub counts as subscribe.
    return table == Pub ? int(MQTT_Topics::P_Template) : int(MQTT_Topics::S_Template);
}

void TFMQTT_Set_Topic::FormShow()
{
    // The working mode and both byte limits return to these values on each opening.
    Working_Mode = 1;
    Byte_IN = MQTT_Topics::Data_Bytes;
    Byte_OUT = MQTT_Topics::Data_Bytes;
    // Both tables are reset with no reset texts, unlike the {Checked} used in the KNX editor.
    for (int table : {Pub, Sub})
        Table(table)->Reset_Rows({});
    // Each opening starts on the publish tab.
    PC_Tables->setCurrentIndex(Pub);
    Reset_Load_Problem();
    Load_Row_File(state_.File_MQTT_Set_Topic);
    Clear_Copied_Flags();
}

bool TFMQTT_Set_Topic::Controllo_dati()
{
    if (!Check_Rows_In_Use())
        return false;
    for (int table : {Pub, Sub}) {
        const Grid_Model &model = *Table(table);
        // Publish rows are checked against Byte_IN and subscribe rows against Byte_OUT; after
        // FormShow both equal Data_Bytes.
        const std::optional<Frame_Check::Failure> failure =
            table == Pub
                ? MQTT_Topics::Check_Publish(model.Rows_In_Use(), model.Declaration(), Byte_IN)
                : MQTT_Topics::Check_Subscribe(model.Rows_In_Use(), model.Declaration(), Byte_OUT);
        if (!failure)
            continue;
        // Switches the tab first, so the selected cell is in view when the error appears.
        PC_Tables->setCurrentIndex(table);
        View(table)->Select_Cell(failure->row, model.Declaration().key_column);
        messages_.Error(Frame_Check::Message(*failure, MQTT_Topics::Row_Text, state_.Texts));
        return false;
    }
    return true;
}

void TFMQTT_Set_Topic::Btn_OKClick()
{
    if (!May_Save(Controllo_dati()))
        return;
    Save_Rows_And_Close(state_.File_MQTT_Set_Topic, MQTT_Topics::Root, MQTT_Topics::Version);
}

void TFMQTT_Set_Topic::Show_Form_Topic(int table, int row)
{
    const int column = Template_Column(table);
    // The dialog reads TopicTemplate when it is shown, so setting these fields before exec makes
    // it show the template caption.
    topic_template_.TopicTemplate = true;
    topic_template_.Working_Mode = Working_Mode;
    topic_template_.Pub_Sub = table == Pub ? 0 : 1;
    topic_template_.RE_TopicTemplate->setPlainText(Table(table)->Cell(row, column));
    // The cell changes only on Accepted; Cancel or closing the dialog leaves it as it was.
    if (topic_template_.exec() == QDialog::Accepted)
        Table(table)->Set_Cell(row, column, topic_template_.RE_TopicTemplate->toPlainText());
}
