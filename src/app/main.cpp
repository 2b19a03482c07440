/*
 * Starts the program. It builds the application object, sets the name and version, routes ui() to
 * a Qt interaction, and registers the pages of each area and the sample office maker. It then
 * shows the login window, runs the event loop, shuts down and returns the loop's exit code.
 */
#include "admin_pages.h"
#include "appsetup.h"
#include "basedata_pages.h"
#include "consultants_pages.h"
#include "errornet.h"
#include "exchange_pages.h"
#include "qtinteraction.h"
#include "localoffice.h"
#include "registration_pages.h"
#include "reporting_pages.h"
#include "login.h"
#include "studies_pages.h"
#include "overview_pages.h"
#include "sample_office.h"
#include "surveying_pages.h"
#include "windows.h"

int main(int argc, char **argv)
{
    bv::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Borvinat"));
    QApplication::setApplicationVersion(QStringLiteral("1"));
    bv::setUpApplication();
    bv::QtInteraction interaction;
    // `interaction` lives on main's stack, so the pointer stays valid through exec and
    // shutDownApplication.
    bv::setUi(&interaction);
    bv::registerAdminPages();
    bv::registerExchangePages();
    bv::registerBasedataPages();
    bv::registerSurveyingPages();
    bv::registerRegistrationPages();
    bv::registerStudiesPages();
    bv::registerConsultantsPages();
    bv::registerOverviewPages();
    bv::registerReportingPages();
    bv::setSampleOfficeMaker({&bv::sample::makeOffice, bv::sample::adminPassword});

    bv::windows::get<bv::login>().show();
    const int code = QApplication::exec();
    bv::shutDownApplication();
    return code;
}
