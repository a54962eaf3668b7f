#pragma once

#include "common/Table_Editor.h"

class TFTopicTemplate;

// The topics an MQTT device publishes and those it subscribes to.
class TFMQTT_Set_Topic : public Table_Editor
{
    Q_OBJECT
public:
    enum Table_Index
    {
        Pub = 0,
        Sub = 1
    };

    TFMQTT_Set_Topic(Program_State &state, Messenger &messages, TFTopicTemplate &topic_template,
                     QWidget *parent);

    void FormShow() override;
    void Btn_OKClick() override;
    // The validation of OK; shows the first failure and returns false.
    bool Controllo_dati();
    // Edits a template cell in the template dialog; OK there writes the cell.
    void Show_Form_Topic(int table, int row);

    int Working_Mode = 1; // the column set of the device model
    int Byte_IN = 1500;
    int Byte_OUT = 1500;

private:
    int Template_Column(int table) const;

    TFTopicTemplate &topic_template_;
};
