#pragma once

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>

// gtest_main owns main(), so the application object the Qt code needs (event loop, fonts) is
// made by a global environment before the first test.
class GuiAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override { m_app = std::make_unique<QGuiApplication>(m_argc, m_argv); }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[5] = "test";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QGuiApplication> m_app;
};

inline ::testing::Environment* const guiAppEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiAppEnvironment);
