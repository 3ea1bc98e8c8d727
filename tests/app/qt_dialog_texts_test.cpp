// Qt's own dialogs speak the window's language: the open dialog's buttons.
// (The error box's button reads "OK" in Russian as well.)
#include "qt_dialog_texts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

class QtDialogTextsTest : public QObject {
    Q_OBJECT

private slots:
    // The translator is a member so that it outlives every test. A false return from the install
    // fails the whole run.
    void initTestCase() { QVERIFY(installQtDialogTexts(*QCoreApplication::instance(), translator_)); }

    void openDialogInRussian()
    {
        QFileDialog dialog;
        // The widget-based dialog is forced because only it has child buttons and labels that can
        // be inspected.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        QStringList shown;
        // All texts from the first button box and all labels are gathered, and on failure the
        // message lists them.
        for (QPushButton* button : dialog.findChildren<QDialogButtonBox*>().value(0)->findChildren<QPushButton*>())
            shown.append(button->text());
        for (QLabel* label : dialog.findChildren<QLabel*>())
            shown.append(label->text());
        // Expects the Russian Open text with its "&" mnemonic and the Russian Cancel text.
        QVERIFY2(shown.contains(QStringLiteral("&Открыть")) && shown.contains(QStringLiteral("Отмена")),
                 qPrintable(shown.join(" | ")));
    }

private:
    QTranslator translator_;
};

QTEST_MAIN(QtDialogTextsTest)
#include "qt_dialog_texts_test.moc"
