# The engine is every source below src/ except the R host layer; the engine
# tests and the fuzz targets build it alike.
set(ENGINE_ROOT ${CMAKE_CURRENT_LIST_DIR}/../../src)
file(GLOB ENGINE_SOURCES CONFIGURE_DEPENDS
  ${ENGINE_ROOT}/season/*.cpp ${ENGINE_ROOT}/standings/*.cpp ${ENGINE_ROOT}/rating/*.cpp
  ${ENGINE_ROOT}/simulation/*.cpp ${ENGINE_ROOT}/flow/*.cpp ${ENGINE_ROOT}/tieproof/*.cpp
  ${ENGINE_ROOT}/clinching/*.cpp)
