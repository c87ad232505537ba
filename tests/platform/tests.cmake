qb_add_test(test_platform ${CMAKE_CURRENT_LIST_DIR}/NativeRecordsTest.cpp LIBS quimbarra_game)

# The rating prompt and the cross-promotion panel over the build's real resources.
qb_add_test(test_rating_promo ${CMAKE_CURRENT_LIST_DIR}/RateTest.cpp ${CMAKE_CURRENT_LIST_DIR}/CrossPromoTest.cpp
            LIBS quimbarra_game)
target_compile_definitions(test_rating_promo PRIVATE QB_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets")
add_dependencies(test_rating_promo assets)
