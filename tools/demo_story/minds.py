"""The coach's mental-state panel and the inventory's cards and quest pages: their UI strings
(custom id -> English, Italian, French). Their nodes get GUIDs of their own name space, so that
labels added on other lines of work never take the same ones."""

LABEL_SPACE = "UI Labels m2-minds"

STRINGS = {
    # the HUD button and the team page's title
    "MENTAL_STATE": ("MINDS", "ANIMI", "ESPRITS"),
    # the coach page
    "COACH_SCORE_WHAT": ("What counted?", "Cosa ha contato?", "Qu'est-ce qui a compté ?"),
    "TEAM_STATE_TITLE": ("The team's mood", "L'umore della squadra", "L'humeur de l'équipe"),
    "TEAM_STATE_SUBTITLE": ("Where your coaching has taken them", "Dove li ha portati il tuo lavoro",
                            "Là où ton coaching les a menées"),
    "TEAM_STATE_GOCHECK": ("See every skater", "Guarda ogni pattinatrice", "Voir chaque patineuse"),
    # the team page
    "RELATIONSHIP_LEGENDA": ("How each skater feels about Vido, from the worst to the best",
                             "Cosa prova ogni pattinatrice per Vido, dal peggio al meglio",
                             "Ce que chaque patineuse pense de Vido, du pire au meilleur"),
    "REL_EXPL_M3": ("Hostile", "Ostile", "Hostile"),
    "REL_EXPL_M2": ("Cold", "Fredda", "Froide"),
    "REL_EXPL_M1": ("Wary", "Diffidente", "Méfiante"),
    "REL_EXPL_0": ("Neutral", "Neutrale", "Neutre"),
    "REL_EXPL_1": ("Friendly", "Amichevole", "Amicale"),
    "REL_EXPL_2": ("Close", "Vicina", "Proche"),
    "REL_EXPL_3": ("Devoted", "Devota", "Dévouée"),
    "SelfEsteem": ("Self-esteem", "Autostima", "Estime de soi"),
    "RelVido": ("With Vido", "Con Vido", "Avec Vido"),
    "RelationshipLabel": ("Relations", "Relazioni", "Relations"),
    "MoreLabel": ("More", "Altro", "Plus"),
    # phases
    "PERSONAL_PHASE_TITLE": ("Growth", "Crescita", "Évolution"),
    "PERSONAL_START": ("Where she started", "Al punto di partenza", "À son point de départ"),
    "DID_EVOLUTION_INVOLUTION": ("Turned inward", "Chiusa in sé", "Repliée sur elle-même"),
    "DID_EVOLUTION_PERSONAL": ("Grew as a person", "Cresciuta come persona", "A grandi comme personne"),
    "DID_EVOLUTION_SOCIAL": ("Grew with the team", "Cresciuta con la squadra", "A grandi avec l'équipe"),
    # the inventory's cards and quest pages
    "INVENTORY_ALL_QUESTS_OPEN": ("All quests", "Tutte le missioni", "Toutes les quêtes"),
    "INVENTORY_CARDS_HINT": ("Choose a card you hold to read what it does. Cards are played from the strategy "
                             "screen during a match.",
                             "Scegli una carta che hai per leggere cosa fa. Le carte si giocano dalla "
                             "schermata di strategia durante un incontro.",
                             "Choisis une carte que tu as pour lire ce qu'elle fait. Les cartes se jouent "
                             "depuis l'écran de stratégie pendant un match."),
    "INVENTORY_NO_CARDS": ("No cards yet. The story gives them; a match spends them.",
                           "Ancora nessuna carta. La storia le regala, un incontro le consuma.",
                           "Pas encore de carte. L'histoire les donne, un match les dépense."),
    "INVENTORY_CARD_ENERGY_BONUS": ("every home skater gets fresh energy at once. Used up when played.",
                                    "ogni pattinatrice di casa ritrova subito energia. Si consuma giocandola.",
                                    "chaque patineuse de l'équipe retrouve de l'énergie d'un coup. Usée une "
                                    "fois jouée."),
    "INVENTORY_CARD_FRIENDLY_REFEREE": ("the referees look away from our fouls for the rest of the jam.",
                                        "gli arbitri non vedono i nostri falli per il resto della jam.",
                                        "les arbitres ignorent nos fautes jusqu'à la fin du jam."),
    "INVENTORY_CARD_INVINCIBLE_30": ("for thirty seconds nothing our skaters try can fail.",
                                     "per trenta secondi niente di ciò che tentano le nostre pattinatrici "
                                     "può fallire.",
                                     "pendant trente secondes, rien de ce que tentent nos patineuses ne "
                                     "peut échouer."),
    "INVENTORY_CARD_SOFT_RIVALS": ("their blockers stop hitting our jammer for this jam.",
                                   "le loro bloccatrici smettono di colpire la nostra jammer per questa jam.",
                                   "leurs bloqueuses cessent de frapper notre jammeuse pendant ce jam."),
    "INVENTORY_CARD_MAGIC_MILK": ("more energy and a second chance on every action, for a while.",
                                  "più energia e una seconda possibilità a ogni azione, per un po'.",
                                  "plus d'énergie et une seconde chance à chaque action, pendant un moment."),
}


def add(build):
    """Adds the strings to UI Labels, in this module's GUID name space."""
    build.labels.update(STRINGS)
    spaces = getattr(build, "label_spaces", {})
    spaces.update({key: LABEL_SPACE for key in STRINGS})
    build.label_spaces = spaces
