/*
 * Gives each test a private temporary directory and display, starts programs on that display, and
 * clears everything away at the end. The directory comes first, because the display and the
 * programs' home directories lie inside it. Teardown runs the other way, and a failed test keeps
 * its directory.
 */
#include "DisplayTest.h"

#include <stdlib.h>

#include <iostream>
#include <stdexcept>
#include <system_error>

namespace e2e {

namespace fs = std::filesystem;

DisplayTest::DisplayTest()
{
    std::string name = (fs::temp_directory_path() / "vellamore-e2e-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and name then
    // holds the real path.
    if (::mkdtemp(name.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "cannot make the test's directory");
    m_workDirectory = name;
    m_display.emplace(m_workDirectory / "display");
}

DisplayTest::~DisplayTest()
{
    // Programs first, while their display still exists; then the display.
    m_programs.clear();
    // Done here because members are destroyed only after this body, which would be after the
    // directory's removal.
    m_display.reset();
    if (HasFailure()) {
        std::cout << "The test's files are kept in " << m_workDirectory.string() << "\n";
        return;
    }
    std::error_code ignored;
    // A test may have taken away write permission on the directory, which would block removal. The
    // error code keeps a failed clean-up from throwing out of the destructor.
    fs::permissions(m_workDirectory, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_workDirectory, ignored);
}

std::map<std::string, std::string> DisplayTest::ProgramEnvironment(const fs::path& configHome) const
{
    const fs::path home = m_workDirectory / "home";
    const fs::path runtime = m_workDirectory / "runtime";
    fs::create_directories(home);
    fs::create_directories(runtime);
    fs::create_directories(configHome);
    // The XDG rules require a runtime directory that only its owner can access.
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    return {
        {"DISPLAY", m_display->Name()},
        {"QT_QPA_PLATFORM", "xcb"},
        {"WAYLAND_DISPLAY", ""},
        {"HOME", home.string()},
        {"XDG_CONFIG_HOME", configHome.string()},
        {"XDG_RUNTIME_DIR", runtime.string()},
    };
}

testsupport::ChildProcess& DisplayTest::Launch(const fs::path& program, const fs::path& directory,
    const std::map<std::string, std::string>& environment, const std::vector<std::string>& arguments)
{
    if (!fs::exists(program))
        throw std::runtime_error("the program " + program.string() + " has not been built");
    // Held by pointer, so the returned reference stays valid when later launches make the vector
    // grow.
    m_programs.push_back(std::make_unique<testsupport::ChildProcess>(program, directory, environment, arguments));
    return *m_programs.back();
}

std::string DisplayTest::Keep(const Image& image, const std::string& name)
{
    // The name alone decides the path, so pictures kept in one test need different names.
    const fs::path file = m_workDirectory / (name + ".ppm");
    image.WritePpm(file);
    return "screenshot of " + Describe(image.Area()) + " saved as " + file.string();
}

}  // namespace e2e
