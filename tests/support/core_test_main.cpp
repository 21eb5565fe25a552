// main() for tests without widgets: a QCoreApplication, so that resources,
// the executable's folder, event loops, QProcess and the Qt file classes
// behave as in the programs under test.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
