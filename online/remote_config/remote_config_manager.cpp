/*
 * Fetches the text of each configuration class from its source and keeps readable ones in the
 * preferences, for the runs when a source has nothing to give. Init makes the sources and maps
 * each class, by registered name, to its source and key. FetchAllData then walks the repository in
 * order, one class at a time, and leaves each to CatchRemoteConfigFromServers, which checks the
 * text, then saves it or falls back to the cache. ResultOf answers from this run's results alone,
 * while StoredTexts adds the cached text after them.
 */
#include "online/remote_config/remote_config_manager.h"

#include <iostream>
#include <stdexcept>
#include <utility>

#include "foundation/prefs/pref_manager.h"
#include "foundation/utils/native_lang_conversions.h"

namespace online {

using foundation::NativeLangConversions;

RemoteConfigManager::RemoteConfigManager() {
  // Init resolves the names in the repository, which works only for classes registered by then.
  RemoteConfigClassRegistry::RegisterGameClasses();
}

std::string RemoteConfigManager::CacheKeyOf(const RemoteConfigType& configType) {
  // The save and both loads take their key from here, so they cannot drift apart.
  return NativeLangConversions::ConvertTypeToString(configType);
}

void RemoteConfigManager::Init() {
  if (_isInitialized) return;
  {
    // Copied out, so that the manager holds no reference to the asset.
    auto repo = engine::World::Current().assets().Load<RemoteConfigDataRepo>("RemoteConfigRepo");
    _repo = *repo;
  }
  for (const auto& type : NativeLangConversions::GetImplementingClasses<IRemoteConfigCatcher>())
    if (!_remoteCatcherCollection.count(type.registeredName))
      if (auto instance = type.CreateInstance())
        _remoteCatcherCollection.emplace(type.registeredName, std::move(instance));

  for (const RemoteConfigDataModel& model : _repo.models) {
    auto configType = RemoteConfigClassRegistry::ResolveConfig(model.remoteConfigType);
    if (!configType) {
      engine::Debug::LogWarning("Skipping unknown configType: " + model.remoteConfigType);
      continue;
    }
    auto catcherType = RemoteConfigClassRegistry::ResolveCatcher(model.remoteCatcherType);
    if (!catcherType) {
      engine::Debug::LogWarning("Skipping unknown configType: " + model.remoteCatcherType);
      // Leaving before the two maps are filled keeps the class open for a later entry whose source
      // is known.
      continue;
    }
    if (!_remoteCatcherCollection.count(catcherType->registeredName))
      if (auto instance = catcherType->CreateInstance())
        _remoteCatcherCollection.emplace(catcherType->registeredName, std::move(instance));
    // The first entry of a class decides its source and key.
    _configCatcherTypeCollection.try_emplace(configType->registeredName, catcherType->registeredName);
    _remoteConfigKeyCollection.try_emplace(configType->registeredName, model);
  }
  // Set last: if something above throws, the next call builds again and keeps the sources and
  // entries already there.
  _isInitialized = true;
}

engine::Task<> RemoteConfigManager::FetchAllData(bool serverHealth) {
  auto keep = KeepAlive();
  if (_isFetched) co_return;
  try {
    Init();
    const std::vector<RemoteConfigDataModel> models = _repo.models;
    for (const RemoteConfigDataModel& model : models) {
      auto configType = RemoteConfigClassRegistry::ResolveConfig(model.remoteConfigType);
      if (!configType) continue;  // Init has warned of it
      auto entry = _remoteConfigKeyCollection.find(configType->registeredName);
      // Init stores nothing for a class whose source is unknown.
      if (entry == _remoteConfigKeyCollection.end()) continue;
      RemoteConfigCatcherType catcherType{_configCatcherTypeCollection.at(configType->registeredName)};
      // The key comes from the class's first accepted entry, not from `model`: with two entries of
      // one class under the keys "a" and "b", both rounds ask for "a".
      std::string key = entry->second.remoteConfigKey;
      co_await CatchRemoteConfigFromServers(*configType, catcherType, std::move(key), serverHealth);
    }
    // Reached even when sources failed, as those failures are caught class by class; further calls
    // then do nothing.
    _isFetched = true;
  } catch (const std::exception& e) {
    std::cout << e.what() << std::endl;
    // The flag is still unset here, so the caller learns of the failure and may call again.
    throw;
  }
}

engine::Task<std::optional<std::string>> RemoteConfigManager::CatchRemoteConfigFromServers(
    RemoteConfigType configType, RemoteConfigCatcherType catcherType, std::string key, bool serverHealth) {
  auto keep = KeepAlive();
  Init();
  try {
    const std::string configSaveKey = CacheKeyOf(configType);
    auto source = _remoteCatcherCollection.find(catcherType.registeredName);
    if (source == _remoteCatcherCollection.end() || !source->second)
      throw std::runtime_error("no instance of the source " + catcherType.registeredName);
    std::optional<std::string> text;
    // With an unhealthy server no source is asked, and the cached text is used.
    if (serverHealth) text = co_await source->second->Catch(key);
    if (text && !text->empty() && !RemoteConfigClassRegistry::Fits(configType, *text)) {
      WarnUnreadable(configType.registeredName, "the fetched text");
      // Dropped before the save below, so an unreadable text never replaces the cached one.
      text.reset();
    }
    // None and "" are treated alike: the cached text becomes the result and the cache is not
    // written.
    if (!text || text->empty())
      text = foundation::PrefManager::LoadString(configSaveKey, "");
    else
      foundation::PrefManager::SaveString(configSaveKey, *text);
    // May be "" when the cache is empty too; ResultOf then answers "" rather than none.
    _resultRemoteConfigCollection[configType.registeredName] = *text;
    co_return text;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("[RemoteConfig] Fetching " + configType.registeredName +
                              " failed: " + e.what());
  }
  // A failure records no result and does not try the cache; StoredTexts can still find the cached
  // text.
  co_return std::nullopt;
}

std::optional<std::string> RemoteConfigManager::ResultOf(const RemoteConfigType& configType) const {
  auto it = _resultRemoteConfigCollection.find(configType.registeredName);
  if (it == _resultRemoteConfigCollection.end()) return std::nullopt;
  return it->second;
}

// The run's text comes first. With the result "A" and the cache "B" the list is "A", "B"; with "A"
// in both it is "A" alone; with neither it is empty.
std::vector<std::string> RemoteConfigManager::StoredTexts(const std::string& registeredName) const {
  std::vector<std::string> texts;
  auto result = _resultRemoteConfigCollection.find(registeredName);
  if (result != _resultRemoteConfigCollection.end() && !result->second.empty())
    texts.push_back(result->second);
  std::string cached = foundation::PrefManager::LoadString(CacheKeyOf(RemoteConfigType{registeredName}), "");
  // The run's text is usually the cached one; reading it twice would only repeat its warning.
  if (!cached.empty() && (texts.empty() || texts.front() != cached)) texts.push_back(std::move(cached));
  return texts;
}

void RemoteConfigManager::WarnUnreadable(const std::string& registeredName, const char* where) {
  engine::Debug::LogWarning(std::string("[RemoteConfig] ") + where + " of " + registeredName +
                            " does not read as its class; it is not used");
}

}  // namespace online
