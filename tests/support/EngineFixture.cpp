// Shared test helpers land here as the engine grows.
namespace qbtest {
int fixtureLinked() { return 0; }
}
