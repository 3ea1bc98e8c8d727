// The notification-area icon: shown while active, with a hint and an icon,
// and a click by the left or the right button. Where the desktop has no
// notification area the icon still counts as active.
#pragma once

#include <QObject>
#include <QSystemTrayIcon>

class RxTrayIcon : public QObject {
    Q_OBJECT
public:
    explicit RxTrayIcon(QObject* parent = nullptr);

    bool active() const { return active_; }
    void setActive(bool active);
    QString hint() const { return icon_.toolTip(); }
    void setHint(const QString& hint) { icon_.setToolTip(hint); }
    void setIcon(const QIcon& icon) { icon_.setIcon(icon); }

signals:
    void click();

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);

    QSystemTrayIcon icon_;
    bool active_ = false;
};
