#pragma once

#include "ChildProcess.h"
#include "Image.h"
#include "VirtualDisplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// A test with an X server and a window manager of its own, and a fresh directory
// for what it leaves. The directory is removed when the test passes and kept when
// it fails, with the screenshots the test saved in it.
class DisplayTest : public ::testing::Test {
protected:
    DisplayTest();
    ~DisplayTest() override;

    VirtualDisplay& Display() { return *m_display; }
    const VirtualDisplay& Display() const { return *m_display; }
    const std::filesystem::path& WorkDirectory() const { return m_workDirectory; }

    // The environment of a program shown on this test's display: Qt on X, and a
    // home and configuration directory of the test's own.
    std::map<std::string, std::string> ProgramEnvironment(const std::filesystem::path& configHome) const;

    // Starts program in directory; the test ends it at the latest when it ends.
    testsupport::ChildProcess& Launch(const std::filesystem::path& program, const std::filesystem::path& directory,
        const std::map<std::string, std::string>& environment, const std::vector<std::string>& arguments = {});

    // Writes the picture into the test's directory and gives a line for a failure
    // message naming the file.
    std::string Keep(const Image& image, const std::string& name);

private:
    std::filesystem::path m_workDirectory;
    std::optional<VirtualDisplay> m_display;
    std::vector<std::unique_ptr<testsupport::ChildProcess>> m_programs;
};

}  // namespace e2e
