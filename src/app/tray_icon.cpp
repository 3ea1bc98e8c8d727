#include "tray_icon.h"

RxTrayIcon::RxTrayIcon(QObject* parent) : QObject(parent)
{
    connect(&icon_, &QSystemTrayIcon::activated, this, &RxTrayIcon::onActivated);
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
