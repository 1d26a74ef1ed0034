// kestova-cloud-load: a load client for kestova-cloud. Each of N players uploads a save of a
// given size as fast as its answers come back, on a new connection per upload (a phone sends one
// upload every few minutes, never over a kept connection), spread over one or more servers.
// Prints requests per second and the latency quantiles of the acknowledged uploads.
#include <httplib.h>

#include <openssl/sha.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

namespace {

// Writes each digest byte as two lowercase hex digits, high half first, so 0x3f becomes "3f" and
// the result has 64 characters.
std::string Sha256Hex(const std::string& text)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char byte : digest) {
        out.push_back(hex[byte >> 4]);
        out.push_back(hex[byte & 15]);
    }
    return out;
}

// A save file's text of about `bytes` bytes: records of padding, as a grown save looks.
std::string SaveText(std::size_t bytes, int count)
{
    nlohmann::json containers = nlohmann::json::array();
    std::size_t size = 0;
    for (int i = 0; size < bytes; ++i) {
        // The record is dumped to text and stored as a string inside the outer object, so its
        // quotes are escaped again in the final dump.
        std::string json = nlohmann::json{{"value", std::string(200, static_cast<char>('a' + i % 26))}}.dump();
        // The 40 is a flat allowance for the key and wrapping, so the final length only
        // approximates `bytes`. One record counts 212 + 40 = 252, so the default 16384 stops after
        // 66 records; 0 gives an empty array.
        size += json.size() + 40;
        containers.push_back({{"key", "record_" + std::to_string(i)}, {"json", json}});
    }
    return nlohmann::json{{"containers", containers}, {"lastSavedUnix", 1700000000}, {"saveCount", count}}.dump();
}

// Expects ascending order and picks an existing sample without interpolating: for 5 values and q
// 0.5, 2.5 truncates to index 2, the middle one.
double Quantile(std::vector<double>& sorted, double q)
{
    if (sorted.empty())
        return 0.0;
    // The clamp matters for q = 1, where the product equals the size and would index past the end.
    std::size_t index = std::min(sorted.size() - 1, static_cast<std::size_t>(q * static_cast<double>(sorted.size())));
    return sorted[index];
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<int> ports;
    int players = 200;
    double seconds = 10.0;
    std::size_t bytes = 16384;
    std::string label = "load";
    CLI::App app{"kestova-cloud-load: uploads from many players at once against kestova-cloud on loopback"};
    app.add_option("--port", ports, "Server port; several spread the players over several servers")->required();
    app.add_option("--players", players, "Players uploading at once")->capture_default_str();
    app.add_option("--seconds", seconds, "Length of the measured load")->capture_default_str();
    app.add_option("--bytes", bytes, "Size of the save text")->capture_default_str();
    app.add_option("--label", label, "Name printed with the figures");
    CLI11_PARSE(app, argc, argv);

    // Goes into every player's secret, and so into the hashed user path, which keeps runs with
    // different clock readings on different users.
    const std::string run = std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    std::atomic<bool> stop{false};
    std::atomic<long> errors{0};
    // Sized before any thread starts and never resized, so each player can append to its own list
    // without a lock.
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(players));
    std::vector<std::thread> threads;
    for (int p = 0; p < players; ++p) {
        threads.emplace_back([&, p] {
            const std::string secret = "load-" + run + "-" + std::to_string(p);
            const std::string path = "/users/" + Sha256Hex(secret) + "/saves/save";
            // Players take the ports in turn: with 3 ports, player 7 gets index 1.
            const int port = ports[static_cast<std::size_t>(p) % ports.size()];
            httplib::Headers headers{{"Authorization", "Bearer " + secret}};
            // Built once per player, outside the loop; only the saveCount in the metadata rises
            // from upload to upload.
            std::string save = SaveText(bytes, 0);
            for (int count = 1; !stop.load(std::memory_order_relaxed); ++count) {
                std::string body = nlohmann::json{{"json", save}, {"metadata", {{"timestampUnix", 1700000000}, {"saveCount", count}}}}.dump();
                httplib::Client client("127.0.0.1", port);
                client.set_keep_alive(false);
                client.set_tcp_nodelay(true);
                client.set_read_timeout(30, 0);
                // Started after the body is built but before the connection opens, so the latency
                // includes connecting.
                auto start = std::chrono::steady_clock::now();
                auto result = client.Put(path.c_str(), headers, body, "application/json; charset=utf-8");
                double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                // A missing response must be tested first, since there is no status to read then.
                if (!result || result->status != 200) {
                    ++errors;
                    // The pause keeps a player from spinning when a server refuses at once.
                    // `continue` still raises count, so a failed upload's number is not reused.
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    continue;
                }
                // Uploads answered after the stop are left out of the figures, though late
                // failures still count as errors.
                if (!stop.load(std::memory_order_relaxed))
                    latencies[static_cast<std::size_t>(p)].push_back(ms);
            }
        });
    }
    auto begin = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    // Taken before the joins, because waiting for uploads still in flight would stretch the time
    // and lower the reported rate.
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    for (auto& thread : threads)
        thread.join();
    std::vector<double> all;
    for (auto& list : latencies)
        all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end());
    std::printf("%s: %d players, %zu B saves, %zu server(s): %.0f uploads/s, p50 %.1f ms, p99 %.1f ms, %zu uploads, %ld errors\n",
                label.c_str(), players, bytes, ports.size(), static_cast<double>(all.size()) / elapsed, Quantile(all, 0.50),
                Quantile(all, 0.99), all.size(), errors.load());
    // One failed upload is enough for a non-zero exit status, which lets a calling script notice
    // it.
    return errors.load() == 0 ? 0 : 1;
}
