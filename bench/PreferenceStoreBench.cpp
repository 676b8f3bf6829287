// Cost of single preference-store operations on a file store in /tmp (WAL, synchronous=FULL,
// one durable transaction per write), and on an in-memory store for comparison.
//   slime_bench --benchmark_filter=PreferenceStore
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

// Gives each file benchmark an empty store in a directory named by process id. One process reuses
// the same path for each benchmark, so only one of these may live at a time.
struct TempStore {
    TempStore() {
        dir = fs::path("/tmp") / ("slime-prefs-bench-" + std::to_string(::getpid()));
        // Clears what a killed run with the same process id may have left; a missing directory is
        // no error.
        fs::remove_all(dir);
        store = platform::PreferenceStore::Open((dir / "progress.db").string());
    }
    ~TempStore() {
        // Members are destroyed only after this body ends, so without the reset the directory
        // would be removed under an open store.
        store.reset();
        fs::remove_all(dir);
    }
    fs::path dir;
    std::unique_ptr<platform::PreferenceStore> store;
};

void BM_PreferenceStore_SetInt_File(benchmark::State& state) {
    TempStore temp;
    int value = 0;
    // The value rises on each pass, so no write repeats the one already stored.
    for (auto _ : state) temp.store->SetInt("Reward", ++value);
    state.SetItemsProcessed(state.iterations());
}
// Waiting for the disk uses little CPU time, so the wall clock is what counts here.
BENCHMARK(BM_PreferenceStore_SetInt_File)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PreferenceStore_GetInt_File(benchmark::State& state) {
    TempStore temp;
    for (int i = 0; i < 30; ++i) temp.store->SetInt("Key" + std::to_string(i), i);
    // The key read below sits among 30 others, 31 in all.
    temp.store->SetInt("Reward", 1234);
    for (auto _ : state) benchmark::DoNotOptimize(temp.store->GetInt("Reward", 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PreferenceStore_GetInt_File)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PreferenceStore_GetInt_MissingKey_File(benchmark::State& state) {
    TempStore temp;
    // Nothing was written to this store, so each read takes the path that ends in the default.
    for (auto _ : state) benchmark::DoNotOptimize(temp.store->GetInt("ShopItemPurchased17", 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PreferenceStore_GetInt_MissingKey_File)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PreferenceStore_SetInt_Memory(benchmark::State& state) {
    auto store = platform::PreferenceStore::Open(":memory:");
    int value = 0;
    for (auto _ : state) store->SetInt("Reward", ++value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PreferenceStore_SetInt_Memory)->Unit(benchmark::kMicrosecond);

void BM_PreferenceStore_Open_File(benchmark::State& state) {
    TempStore temp;
    for (int i = 0; i < 30; ++i) temp.store->SetInt("Key" + std::to_string(i), i);
    // Copied while the store still exists, since the next line destroys it.
    const std::string path = temp.store->path();
    temp.store.reset();
    // The returned store dies at the end of each pass, so the time covers closing as well as
    // opening.
    for (auto _ : state) benchmark::DoNotOptimize(platform::PreferenceStore::Open(path));
}
BENCHMARK(BM_PreferenceStore_Open_File)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
