// SPDX-License-Identifier: MIT
// Starting and stopping the tests' PgBouncer.
#include "support/pgbouncer.h"

#include "support/pg_cluster_programs.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace pooler {
namespace {

// The user the pooler runs as when the tests run as root ("nobody"): it refuses root.
constexpr const char* PoolerUser = "nobody";
constexpr uid_t PoolerUid = 65534;
constexpr gid_t PoolerGid = 65534;
constexpr const char* Program = "/usr/sbin/pgbouncer";

bool Accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool connected =
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

int ReadNumber(const std::string& file) {
    std::ifstream in(file);
    int number = 0;
    return in >> number ? number : 0;
}

void OwnedByPooler(const std::string& path) {
    if (::geteuid() == 0) {
        (void)::chown(path.c_str(), PoolerUid, PoolerGid);
    }
}

} // namespace

bool StartKept(const std::string& folder, const std::string& serverFolder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder, ignored);
    OwnedByPooler(folder);
    const int serverPort = ReadNumber(serverFolder + "/port");
    std::string password;
    std::ifstream(serverFolder + "/password") >> password;
    const int port = pgtest::FreePort();
    if (serverPort == 0 || password.empty() || port == 0) {
        return false;
    }
    // The pooler signs in to the server as the clients' user, with the password it
    // checks theirs against; the list is kept readable by its owner alone.
    const std::string users = folder + "/userlist.txt";
    {
        const int fd = ::open(users.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) {
            return false;
        }
        const std::string line = "\"tolvex\" \"" + password + "\"\n";
        const bool written =
            ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
        ::close(fd);
        if (!written) {
            return false;
        }
    }
    OwnedByPooler(users);
    const std::string ini = folder + "/pgbouncer.ini";
    std::ofstream(ini) << "[databases]\n"
                       << "* = host=127.0.0.1 port=" << serverPort << "\n"
                       << "[pgbouncer]\n"
                       << "listen_addr = 127.0.0.1\n"
                       << "listen_port = " << port << "\n"
                       << "unix_socket_dir =\n"
                       << "auth_type = scram-sha-256\n"
                       << "auth_file = " << users << "\n"
                       << "pool_mode = transaction\n"
                       << "max_client_conn = 400\n"
                       << "default_pool_size = 4\n"
                       // Each test makes a database of its own: the server sessions
                       // of the ones done are let go at once.
                       << "server_idle_timeout = 1\n"
                       // A client waits for a server session at most this long: a test
                       // whose server died fails in that time, not in PgBouncer's two
                       // minutes (far longer than any wait behind a test's own sessions).
                       << "query_wait_timeout = 20\n"
                       << "logfile = " << folder << "/log\n"
                       << "pidfile = " << folder << "/pid\n";
    const pid_t child = ::fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_RDWR);
        ::dup2(quiet, STDIN_FILENO);
        ::dup2(quiet, STDOUT_FILENO);
        if (::geteuid() == 0) {
            ::execl(Program, Program, "-d", "-u", PoolerUser, ini.c_str(), nullptr);
        } else {
            ::execl(Program, Program, "-d", ini.c_str(), nullptr);
        }
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return false;
    }
    for (int attempt = 0; attempt < 100 && !Accepts(port); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!Accepts(port)) {
        return false;
    }
    std::ofstream(folder + "/port") << port << "\n";
    return true;
}

bool StopKept(const std::string& folder) {
    const int pid = ReadNumber(folder + "/pid");
    bool stopped = pid > 0 && ::kill(pid, SIGTERM) == 0;
    for (int attempt = 0; stopped && attempt < 100 && ::kill(pid, 0) == 0; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return stopped;
}

int PortOfRun() {
    const char* folder = std::getenv(FolderVariable);
    if (folder == nullptr || *folder == '\0') {
        return 0;
    }
    return ReadNumber(std::string(folder) + "/port");
}

} // namespace pooler
