/*
 * Turns XPM pictures compiled into the program through these includes into icons.
 */
#include "app_icons.h"

#include <QPixmap>

#include "program_icon.xpm"
#include "tray_glyph.xpm"

QIcon programIcon()
{
    return QIcon(QPixmap(program_icon_xpm));
}

QIcon trayButtonGlyph()
{
    return QIcon(QPixmap(tray_glyph_xpm));
}
