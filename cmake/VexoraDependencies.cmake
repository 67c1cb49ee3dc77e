# Every third-party dependency, found once here. The installed package
# config (vexoraConfig.cmake) finds the same set for consumers.
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(OpenSSL 3 REQUIRED COMPONENTS Crypto)
find_package(ZLIB REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(libzip REQUIRED IMPORTED_TARGET libzip)
if(VEXORA_BUILD_TESTS)
  find_package(GTest REQUIRED)
  # Debian's cpp-httplib is a compiled library: its defines must match (see pkg-config).
  pkg_check_modules(httplib REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(VEXORA_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
