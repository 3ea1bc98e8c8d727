// What the about page tells of this build and of the machine it runs on.
#pragma once

#include <QString>

// The system and the processor, e.g. "Linux x86_64".
QString platformName();
// The developers' e-mail address; empty when the build names none.
QString programContact();
QString programHomepage();
// Where problems are reported.
QString programIssuesPage();
