#pragma once

#include "common/Window_Registry.h"

#include <QDialog>

class Program_State;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class Title_Band;

// Edits the text of one topic or template cell of the MQTT editor, beside the list
// of the keywords a template may hold.
class TFTopicTemplate : public QDialog, public Language_Window
{
    Q_OBJECT
public:
    TFTopicTemplate(Program_State &state, QWidget *parent);

    void Set_Lang() override;
    // Caption and description for a topic or a template, the keywords, and the
    // focus in the text; runs each time the dialog opens.
    void FormShow();
    void Laod_Keywords();

    bool TopicTemplate = false; // the text is a template rather than a topic
    int Working_Mode = 1;
    int Pub_Sub = 0; // 0 publish, 1 subscribe

    QPlainTextEdit *RE_TopicTemplate;
    QLabel *L_List_Keywords;
    QTableWidget *ASG_Keywords;
    QPushButton *Btn_OK;
    QPushButton *Btn_Cancel;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Show_Kind();

    Program_State &state_;
    Title_Band *title_;
};
