#include "tray_icon.h"

RxTrayIcon::RxTrayIcon(QObject* parent) : QObject(parent)
{
    // Queued: the click hides the icon, and the platform still delivers
    // events of that click (the right button's context-menu event) to the
    // icon's widget after the signal; hidden at once, the widget is gone by
    // then.
    connect(&icon_, &QSystemTrayIcon::activated, this, &RxTrayIcon::onActivated, Qt::QueuedConnection);
}

void RxTrayIcon::setActive(bool active)
{
    active_ = active;
    icon_.setVisible(active);
}

void RxTrayIcon::onActivated(QSystemTrayIcon::ActivationReason reason)
{
    // Trigger is the left button, Context the right one; the middle button raises no click.
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context)
        emit click();
}
