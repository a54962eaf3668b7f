#pragma once

#include <QDialog>
#include <QList>

class Click_Label;
class Program_State;
class QLabel;
class QPushButton;

// The identity of the software. Its texts are fixed English: they name the product.
class TFAbout : public QDialog
{
    Q_OBJECT
public:
    TFAbout(const Program_State &state, QWidget *parent);

    // Fills the identity labels and sets the client size.
    void FormShow();
    // Opens the maker's home page in the user's browser.
    void Label4Click();

    static const QString Document_Code;

    Click_Label *Image2;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label6;
    QLabel *Label8;
    QLabel *Label9;
    QLabel *Label10;
    QLabel *Label12;
    Click_Label *Label4;
    QPushButton *LbButton1;
    // The directories of this run, each with what it holds; fixed for the run.
    QList<QLabel *> L_Dir_What;
    QList<QLabel *> L_Dir_Path;

protected:
    void showEvent(QShowEvent *event) override;

private:
    const Program_State &state_;
    QSize client_size_;
};
