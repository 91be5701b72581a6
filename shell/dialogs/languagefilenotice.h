#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

class QFrame;
class QLabel;
class QToolButton;

class Ui_LanguageFileNotice
{
public:
    QFrame *LanguageFileA;
    QToolButton *CloseButton;
    QLabel *label;
    QToolButton *NewHong;

    void setupUi(QDialog *dialog);
};

// Tells the user at start-up which language files are missing or damaged: the forms then show
// another language's texts or their own defaults, which would otherwise look like the program's
// fault. The files are named as they lie in the program's folder ("Language/Ukrainian.xml").
class LanguageFileNotice : public QDialog
{
    Q_OBJECT
public:
    explicit LanguageFileNotice(const QStringList &files, QWidget *parent = nullptr);
    ~LanguageFileNotice() override;

private slots:
    void on_CloseButton_clicked();
    void on_NewHong_clicked();
    void SlotAllLanguage(int language);

private:
    std::unique_ptr<Ui_LanguageFileNotice> ui;
    QStringList Files;
};
