#include <memory>

#include <gtest/gtest.h>

#include <QApplication>

#include "controls/EXPStyle.h"

namespace {

// The widget tests need one application object for the whole run (the test main comes from
// GoogleTest). The program's own style is installed, as the program does at start-up.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
        QApplication::setStyle(new controls::TEvXPStyle);
    }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "test_controls";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace
