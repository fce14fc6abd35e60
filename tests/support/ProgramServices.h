#pragma once

#include "shell/Services.h"
#include "sources/DeviceIdentity.h"

#include <QFile>
#include <gtest/gtest.h>

#include <memory>

inline std::unique_ptr<Services> &heldProgramServices()
{
    static std::unique_ptr<Services> services;
    return services;
}

// The program's services for a test process, as the program has them for its run: made and
// registered on a test's first use (once the portal address is set), and taken down after the
// last test, while the application still stands.
inline Services &programServices()
{
    [[maybe_unused]] static const bool takenDownAtEnd = [] {
        struct TakeDown : ::testing::Environment {
            void TearDown() override { heldProgramServices().reset(); }
        };
        ::testing::AddGlobalTestEnvironment(new TakeDown);
        return true;
    }();
    std::unique_ptr<Services> &services = heldProgramServices();
    if (!services) {
        // The address set now, where the program keeps the first one for its run.
        ServicePlaces places = ServicePlaces::program();
        places.portalAddress = portalBaseAddressFrom({}, qEnvironmentVariable("ZELFOR_SERVER"));
        services = std::make_unique<Services>(places);
        services->registerInstances();
    }
    return *services;
}

// The services made anew for a test with a portal of its own: they talk to the address set
// now, over settings that no earlier test wrote (a portal may get an earlier one's port).
inline Services &freshProgramServices()
{
    heldProgramServices().reset();
    QFile::remove(ServicePlaces::program().settingsFile);
    return programServices();
}
