// The engine's errors, in English for the command line, told in the
// window's language from their parts.
#include "io_error.h"
#include "run_error_text.h"
#include "window_language.h"

#include <QTest>

#include <cerrno>
#include <functional>
#include <memory>

namespace {

// The working folder handed to every call; its Cyrillic part must come through unchanged inside
// the expected words.
const QString kFolder = QStringLiteral("/home/user/работа");

}  // namespace

class RunErrorTextTest : public QObject {
    Q_OBJECT

private slots:
    void words_data()
    {
        QTest::addColumn<std::shared_ptr<std::exception>>("error");
        QTest::addColumn<QString>("shown");
        // Wraps an IoError built from one, two or three parts in a pointer to std::exception, so
        // one column can also hold an exception that is not an IoError, as in the last row.
        const auto io = [](auto... parts) { return std::shared_ptr<std::exception>(new rizuvor::IoError(parts...)); };
        // Errors on the working folder (its temporary copy "$.tmp" or its lock) end with this
        // advice; errors on a picture end with the sentence that the file is left as it was.
        const QString chooseAnother = QStringLiteral(
            "Выберите на странице «Дополнительно» папку, в которую можно писать, и запустите обработку снова.");
        QTest::newRow("replace refused") << io("Cannot replace", "/p/a.jpg", EACCES)
                                         << QStringLiteral("Не удалось заменить «/p/a.jpg»: Отказано в доступе. "
                                                           "Файл оставлен как был.");
        QTest::newRow("copy of a picture on a full disk")
            << io("Cannot write the cleaned copy of", "/p/a.jpg", ENOSPC)
            << QStringLiteral("Не удалось записать очищенную копию «/p/a.jpg»: На устройстве не осталось "
                              "свободного места. Файл оставлен как был.");
        // With kChangedWhileCleaned in place of an errno, the expected words give the program's
        // own explanation instead of a system message.
        QTest::newRow("changed meanwhile")
            << io("Cannot replace", "/p/a.jpg", std::string(rizuvor::kChangedWhileCleaned))
            << QStringLiteral("Не удалось заменить «/p/a.jpg»: его изменила, переместила или удалила другая "
                              "программа, пока он очищался. Файл оставлен как был.");
        // The relative names "$.tmp" and "." are expected to be told together with the working
        // folder passed in, here kFolder.
        QTest::newRow("copy not made in the working folder")
            << io("Cannot create", "$.tmp", EROFS)
            << QStringLiteral("Не удалось создать временную копию «$.tmp» в рабочей папке «%1»: Файловая система "
                              "доступна только для чтения. ").arg(kFolder)
                   + chooseAnother;
        QTest::newRow("working folder not locked")
            << io("Cannot lock the folder", ".", ENOENT)
            << QStringLiteral("Не удалось занять рабочую папку «%1»: Нет такого файла или каталога. ").arg(kFolder)
                   + chooseAnother;
        // The newline in the name is expected back as a backslash and "n", so the message stays on
        // one line.
        QTest::newRow("name with a newline")
            << io("Cannot open", "/p/new\nline.jpg", ENOENT)
            << QStringLiteral("Не удалось открыть «/p/new\\nline.jpg»: Нет такого файла или каталога. "
                              "Файл оставлен как был.");
        QTest::newRow("copy cut short")
            << io("Unexpected end of file", "$.tmp")
            << QStringLiteral("Файл неожиданно закончился: «$.tmp». Файл оставлен как был.");
        // An IoError with only its English text has no parts to translate, so the text is expected
        // verbatim after the generic prefix.
        QTest::newRow("error without parts")
            << io("Seek before the start of /p/a.jpg")
            << QStringLiteral("Обработка прервана ошибкой: Seek before the start of /p/a.jpg");
        // Any other std::exception gets the same prefix followed by the text the exception itself
        // reports.
        QTest::newRow("not a file error") << std::shared_ptr<std::exception>(new std::bad_alloc)
                                          << QStringLiteral("Обработка прервана ошибкой: std::bad_alloc");
    }

    void words()
    {
        QFETCH(std::shared_ptr<std::exception>, error);
        QFETCH(QString, shown);
        // The error is passed as a std::exception reference, so runErrorText has to tell an
        // IoError from other exceptions by their runtime type.
        QCOMPARE(runErrorText(*error, kFolder), shown);
    }

    // Under an English locale the window tells the engine's errors in
    // English, with its own advice translated.
    void englishWords()
    {
        // The language object lives to the end of the test, so both calls see English, with curly
        // quotes in place of «» and the advice naming the "Folders" page.
        const WindowLanguage language(rizuvor::UiLanguage::English);
        QCOMPARE(runErrorText(rizuvor::IoError("Cannot create", "$.tmp", EROFS), kFolder),
                 QStringLiteral("Cannot create the temporary copy “$.tmp” in the working folder “/home/user/работа”: "
                                "Read-only file system. Choose a folder you may write to on the “Folders” page and "
                                "start again."));
        QCOMPARE(runErrorText(rizuvor::IoError("Cannot replace", "/p/a.jpg", EACCES), kFolder),
                 QStringLiteral("Cannot replace “/p/a.jpg”: Permission denied. The file is left as it was."));
    }
};

QTEST_MAIN(RunErrorTextTest)
#include "run_error_text_test.moc"
