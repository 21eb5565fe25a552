// The yardstick for the game's start-up and idle figures: a bare Qt window
// with the table's client size and the table's menu bar (the same four menus
// and items, with no handlers) and nothing else, started as the game starts.
#include "bench/probe.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

constexpr int kClientWidth = 359;
constexpr int kClientHeight = 381;

struct MenuItems {
    const char* title;
    std::initializer_list<const char*> items; // nullptr is a separator
};

void BuildMenu(QMenuBar* bar)
{
    const MenuItems menus[] = {
        {"&File", {"&Cash Out", nullptr, "&Exit"}},
        {"&Game", {"&High Scores", "&Pay-Off Table", "&Sounds On"}},
        {"&Cards",
         {"&Hand", "&Beach", "&Castle", "C&onch", "&Blue Fish", "C&yan Fish", "B&lue Leaves", "&Green Leaves", "&Roses",
          "Robo&t"}},
        {"&Help", {"How To Play", "About"}},
    };
    for (const MenuItems& entry : menus) {
        QMenu* menu = bar->addMenu(QString::fromLatin1(entry.title));
        for (const char* item : entry.items) {
            if (!item) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromLatin1(item));
            if (action->text() == QLatin1String("&Sounds On")) {
                action->setCheckable(true);
                action->setChecked(true);
            }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pelloway-bench-baseline"));
    bench::MarkStartupStep("application");
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Pelloway for 95"));
    auto* client = new QWidget(&window);
    client->setFixedSize(kClientWidth, kClientHeight);
    window.setCentralWidget(client);
    BuildMenu(window.menuBar());
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    bench::MarkStartupStep("window");
    bench::StartupProbe::InstallFromEnvironment(&window);
    window.show();
    bench::MarkStartupStep("show");
    return app.exec();
}
