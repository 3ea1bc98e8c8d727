<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>SkipTexts</name>
    <message>
        <source>пустое имя</source>
        <translation>empty name</translation>
    </message>
    <message>
        <source>нет такого файла</source>
        <translation>no such file</translation>
    </message>
    <message>
        <source>это каталог</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>не обычный файл</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>символьная ссылка</source>
        <translation>symbolic link</translation>
    </message>
    <message>
        <source>только для чтения</source>
        <translation>read-only</translation>
    </message>
    <message>
        <source>файловая система только для чтения</source>
        <translation>read-only file system</translation>
    </message>
    <message>
        <source>нет доступа</source>
        <translation>access denied</translation>
    </message>
    <message>
        <source>запись запрещена системой</source>
        <translation>writing not permitted by the system</translation>
    </message>
    <message>
        <source>это временная копия $.tmp</source>
        <translation>the temporary copy $.tmp</translation>
    </message>
    <message>
        <source>каталог не читается: </source>
        <translation>folder cannot be read: </translation>
    </message>
    <message>
        <source>Пропущен (%1) - %2</source>
        <translation>Skipped (%1) - %2</translation>
    </message>
</context>
<context>
    <name>TfrmQX</name>
    <message>
        <source>Обработка</source>
        <translation>Cleaning</translation>
    </message>
    <message>
        <source>Дополнительно</source>
        <translation>Folders</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Старт</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Свернуть в SysTray</source>
        <translation>Minimise to the tray</translation>
    </message>
    <message>
        <source>Отчёт</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Поверх окон</source>
        <translation>On top</translation>
    </message>
    <message>
        <source>Обработка дисков/каталогов</source>
        <translation>Clean drives/folders</translation>
    </message>
    <message>
        <source>Все типы (*.jpg;*.jpeg;*.gif)</source>
        <translation>All types (*.jpg;*.jpeg;*.gif)</translation>
    </message>
    <message>
        <source>Все файлы (*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <source> файлов полученно</source>
        <translation> files received</translation>
    </message>
    <message>
        <source> файлов полученно (Drag&amp;Drop)</source>
        <translation> files received (Drag&amp;Drop)</translation>
    </message>
    <message>
        <source>Все типы файлов (*.jpg *.jpeg *.gif)</source>
        <translation>All picture types (*.jpg *.jpeg *.gif)</translation>
    </message>
    <message>
        <source>Все файлы (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Rizuvor, версия %1 для %2

Удаляет мусор из JPEG и GIF файлов
Лицензия MIT

Очистка: команда Rizuvor</source>
        <translation>Rizuvor, version %1 for %2

Removes junk from JPEG and GIF files
MIT licence

Cleaning: the Rizuvor team</translation>
    </message>
    <message>
        <source>Окно на Qt 6 для Linux:
команда Rizuvor</source>
        <translation>Qt 6 window for Linux:
the Rizuvor team</translation>
    </message>
    <message>
        <source>Русский</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Надёжная запись на диск</source>
        <translation>Safe writes to disk</translation>
    </message>
    <message>
        <source>подробно</source>
        <translation>in detail</translation>
    </message>
    <message>
        <source>В отчёте под строкой каждого файла — части, которые он теряет:
вид, размер и что в них (для обеих обработок)</source>
        <translation>Under each file&apos;s line the report lists the pieces it loses:
kind, size and what they hold (for both kinds of run)</translation>
    </message>
    <message>
        <source>Каждый очищенный файл записывается на диск до следующего:
при отключении питания файл остаётся прежним или очищенным (медленнее)</source>
        <translation>Each cleaned file is on the disk before the next one is taken:
after a power failure a file is the original or the cleaned one (slower)</translation>
    </message>
    <message>
        <source>Сохранять ориентацию</source>
        <translation>Keep the orientation</translation>
    </message>
    <message>
        <source>Снимок, повёрнутый по EXIF, сохраняет только тег ориентации</source>
        <translation>A photo turned by its EXIF keeps only the orientation tag</translation>
    </message>
    <message>
        <source>Сохранять цветовой профиль</source>
        <translation>Keep the colour profile</translation>
    </message>
    <message>
        <source>Без профиля ICC снимки в Display P3 или Adobe RGB теряют цвета</source>
        <translation>Without their ICC profile, photos in Display P3 or Adobe RGB lose their colours</translation>
    </message>
    <message>
        <source>Сохранять дату изменения</source>
        <translation>Keep the modification date</translation>
    </message>
    <message>
        <source>Очищенный файл сохраняет время изменения и доступа</source>
        <translation>A cleaned file keeps its modification and access times</translation>
    </message>
    <message>
        <source>Удалять данные после изображения</source>
        <translation>Remove the data after the picture</translation>
    </message>
    <message>
        <source>Всё, что стоит в JPEG после конца изображения.
Там бывают нужные другим программам карты усиления HDR,
карты глубины, второй кадр MPO</source>
        <translation>Whatever follows the end of a JPEG&apos;s picture.
It may hold what other programs need: HDR gain maps,
depth maps, the second frame of an MPO</translation>
    </message>
</context>
<context>
    <name>RunErrors</name>
    <message>
        <source>его изменила, переместила или удалила другая программа, пока он очищался</source>
        <translation>another program changed, moved or deleted it while it was being cleaned</translation>
    </message>
    <message>
        <source>%1 «%2»: %3. Файл оставлен как был.</source>
        <translation>%1 “%2”: %3. The file is left as it was.</translation>
    </message>
    <message>
        <source>%1 «%2». Файл оставлен как был.</source>
        <translation>%1 “%2”. The file is left as it was.</translation>
    </message>
    <message>
        <source>%1 временную копию «$.tmp» в рабочей папке «%2»: %3. Выберите на странице «Дополнительно» папку, в которую можно писать, и запустите обработку снова.</source>
        <translation>%1 the temporary copy “$.tmp” in the working folder “%2”: %3. Choose a folder you may write to on the “Folders” page and start again.</translation>
    </message>
    <message>
        <source>Не удалось занять рабочую папку «%1»: %2. Выберите на странице «Дополнительно» папку, в которую можно писать, и запустите обработку снова.</source>
        <translation>Cannot take the working folder “%1”: %2. Choose a folder you may write to on the “Folders” page and start again.</translation>
    </message>
    <message>
        <source>Рабочей папки «%1» больше нет. Выберите на странице «Дополнительно» папку, в которую можно писать, и запустите обработку снова.</source>
        <translation>The working folder “%1” is gone. Choose a folder you may write to on the “Folders” page and start again.</translation>
    </message>
    <message>
        <source>Не удалось записать настройки в файл «%1».</source>
        <translation>Cannot write the settings to “%1”.</translation>
    </message>
    <message>
        <source>Не удалось открыть папку «%1»: %2.</source>
        <translation>Cannot open the folder “%1”: %2.</translation>
    </message>
    <message>
        <source>Обработка прервана ошибкой: %1</source>
        <translation>Cleaning stopped by an error: %1</translation>
    </message>
</context>
</TS>
