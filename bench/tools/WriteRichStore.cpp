// Writes the rich store of a given number of songs into a data home's demo container, which the
// program opens when it starts without tokens: `bench_richstore <songs> <data home>`, then
// `LORVANE_DEMO_LIBRARY_SONGS=<songs> lorvane --data-root <data home>`, whose launch imports the
// same songs back from the demo account of that size. The benchmarks build the same stores
// themselves; this is for measuring the program from outside.
#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "../app/DemoRichAccount.h"
#include "Lorvane/app/ContainerBootstrap.h"
#include "Lorvane/app/DataHome.h"
#include "Lorvane/storage/LocalStore.h"

int main(int argc, char** argv) {
    int songs = 0;
    const std::string_view count = argc == 3 ? argv[1] : "";
    if (argc != 3 || std::from_chars(count.data(), count.data() + count.size(), songs).ec != std::errc() || songs <= 0) {
        std::cerr << "usage: bench_richstore <songs, e.g. 50000 or 200000> <data home>\n";
        return 2;
    }
    try {
        const std::string identifier(lorvane::ContainerBootstrap::releaseBundleIdentifier);
        const lorvane::Container container = lorvane::ContainerBootstrap::prepare(
            identifier, lorvane::DataHome::demo(std::filesystem::path(argv[2]), identifier));
        lorvane::LocalStore store(lorvane::LocalStore::Location::inContainer(container));
        store.load();
        // The demo account's own songs, checked lately: the launch imports them back as they are.
        const lorvane::bench::RichAccount account = lorvane::bench::demoRichAccount(songs);
        store.save(lorvane::bench::richSnapshot(songs, &account));
        std::cout << "wrote " << songs << " songs into " << container.applicationSupport.string() << '\n';
    } catch (const std::exception& error) {
        std::cerr << "could not write the store: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
