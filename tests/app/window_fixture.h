// What the window tests share: a window on settings of its own in a fresh
// working directory, copies of corpus files, drops and modal dialogs.
#pragma once

#include "main_window.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

namespace window_test {

// A copy of a corpus file in dir that the job may rewrite.
inline QString copyFromCorpus(const QString& name, const QDir& dir)
{
    const QString target = dir.filePath(name);
    QFile::copy(QStringLiteral(RIZUVOR_CORPUS_DIR "/") + name, target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

inline QString writeTextFile(const QDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

inline QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline qint64 sizeOf(const QString& path)
{
    return QFileInfo(path).size();
}

// Sends the drag-enter and the drop of the given local paths; answers
// whether the window accepted the drag.
inline bool dropOnto(QWidget& window, const QStringList& paths)
{
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    mime.setUrls(urls);
    const QPoint inside(20, 20);
    QDragEnterEvent enter(inside, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(inside), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    return enter.isAccepted();
}

// Once a modal dialog shows, hands it to act (which must close it); gives
// up with context.
inline void whenModalShows(QObject* context, std::function<void(QWidget*)> act)
{
    auto* poll = new QTimer(context);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            act(modal);
        }
    });
    poll->start();
}

// Runs act at the first pending-event processing of a run, that is after
// its first file.
inline void afterFirstFile(std::function<void()> act)
{
    QTimer::singleShot(0, act);
}

// A window on settings of its own, working in a fresh directory.
struct WindowFixture {
    QTemporaryDir dir;
    QString previousDirectory = QDir::currentPath();
    QString settingsFile;
    std::unique_ptr<TfrmQX> window;

    explicit WindowFixture(const QByteArray& settings = {})
    {
        settingsFile = dir.filePath(QStringLiteral("qx32.ini"));
        if (!settings.isEmpty()) {
            QFile file(settingsFile);
            file.open(QIODevice::WriteOnly);
            file.write(settings);
        }
        QDir::setCurrent(workDir());
        window = std::make_unique<TfrmQX>(settingsFile);
    }
    ~WindowFixture()
    {
        window.reset();
        QDir::setCurrent(previousDirectory);
    }

    QString workDir() const { return dir.path(); }
    QDir work() const { return QDir(dir.path()); }

    template <typename T>
    T* child(const char* name) const
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
};

}  // namespace window_test
