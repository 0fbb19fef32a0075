#include "vcl/Classes.h"

#include <algorithm>

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
    if (FOwner)
        FOwner->FComponents.push_back(this);
}

TComponent::~TComponent() {
    // Free owned components last-created first; each one unlinks itself from this owner.
    while (!FComponents.empty())
        delete FComponents.back();
    if (FOwner)
        FOwner->RemoveComponent(this);
}

void TComponent::RemoveComponent(TComponent* Component) {
    FComponents.erase(std::remove(FComponents.begin(), FComponents.end(), Component),
                      FComponents.end());
}
